// Built without the LibreOffice SDK: no office can be reached.
#include "calcuno/CalcSession.h"

namespace calcuno {

// Stands in for CalcSession with fixed answers and keeps no office state. Connect fails and leaves
// its reason in m_error; calls that would need a connection or document return Gone, while
// EndBatch and CloseDocument return Ok, as there is nothing to finish or close.
struct CalcSession::Impl {};

CalcSession::CalcSession() = default;
CalcSession::~CalcSession() = default;
std::string CalcSession::OfficeProgram() { return {}; }
bool CalcSession::OfficeShowsWindows() { return false; }
Status CalcSession::Connect(const std::string&, bool, bool, int, const std::string&)
{
    m_error = L"built without LibreOffice";
    return Status::Failed;
}
bool CalcSession::IsConnected() const { return false; }
bool CalcSession::HasDocument() const { return false; }
Status CalcSession::OpenOrCreate(const std::wstring&, bool) { return Status::Gone; }
// The caller's count is left untouched, so it means nothing unless the status is checked first.
Status CalcSession::SheetCount(int&) { return Status::Gone; }
Status CalcSession::FindSheet(const std::wstring&, bool, bool& created)
{
    // Set even though the call fails, so a caller that reads the flag before the status doesn't
    // take a sheet as new.
    created = false;
    return Status::Gone;
}
Status CalcSession::ActivateSheet(const std::wstring&) { return Status::Gone; }
Status CalcSession::DeleteSheet(const std::wstring&) { return Status::Gone; }
Status CalcSession::WriteCell(const std::wstring&, int, int, const std::wstring&, bool, bool, uint32_t)
{
    return Status::Gone;
}
Status CalcSession::WriteCells(const std::wstring&, const std::vector<CellWrite>&, const KnownText&)
{
    return Status::Gone;
}
Status CalcSession::BeginBatch() { return Status::Gone; }
// Ok although BeginBatch returned Gone: closing a batch that never began does no harm here.
Status CalcSession::EndBatch() { return Status::Ok; }
bool CalcSession::InBatch() const { return false; }
Status CalcSession::ReadCell(const std::wstring&, int, int, std::wstring&, uint32_t&, bool*) { return Status::Gone; }
Status CalcSession::ClearRange(const std::wstring&, int, int) { return Status::Gone; }
Status CalcSession::IsVisible(bool& visible)
{
    visible = false;
    return Status::Gone;
}
Status CalcSession::Show() { return Status::Gone; }
Status CalcSession::Store() { return Status::Gone; }
Status CalcSession::CloseDocument() { return Status::Ok; }
void CalcSession::Disconnect() {}

} // namespace calcuno
