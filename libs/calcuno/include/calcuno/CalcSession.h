// A running LibreOffice Calc driven through UNO: one office connection and one spreadsheet
// document in it. The header is free of UNO types, so only this library sees UNO headers.
//
// Every call answers a status instead of throwing. A session belongs to one thread at a time
// (the synchronisation worker); it is not locked.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace calcuno {

enum class Status {
    Ok,
    NotFound,  // no such sheet
    Busy,      // the office refused the call for now; try again later
    Gone,      // the document was closed or the office went away
    Failed,    // anything else (message in the error text)
};

class CalcSession {
public:
    CalcSession();
    ~CalcSession();
    CalcSession(const CalcSession&) = delete;
    CalcSession& operator=(const CalcSession&) = delete;

    // The office program (soffice) of this installation, empty when LibreOffice is absent.
    static std::string OfficeProgram();
    // The office installed can open windows: it has a window-system plug-in (an office built
    // without one, such as Debian's -nogui packages, runs headless only).
    static bool OfficeShowsWindows();

    // Connects to an office that accepts UNO connections on `connect` (the part of a UNO URL
    // between "uno:" and ";urp", such as "pipe,name=x"); when none answers and `start` is set,
    // starts one accepting there and waits up to timeoutMs for it. `headless` starts it without
    // windows; `profileUrl` (a file URL) gives it a profile folder of its own, else the user's.
    // An office this session started ends when the session disconnects.
    Status Connect(const std::string& connect, bool start, bool headless, int timeoutMs,
                   const std::string& profileUrl = std::string());
    bool IsConnected() const;

    // Opens the spreadsheet at path (a local file) or, when no file is there, creates a new one
    // and stores it there (the format follows the extension: .xlsx, .xls or .ods).
    // A document of that file open in the office already is taken as it is. An office without
    // windows (headless) must be asked for hidden documents.
    Status OpenOrCreate(const std::wstring& path, bool hidden);
    bool HasDocument() const;

    Status SheetCount(int& count);
    // Finds the sheet; when missing and add is set, appends one of that name.
    Status FindSheet(const std::wstring& name, bool add, bool& created);
    Status ActivateSheet(const std::wstring& name);
    Status DeleteSheet(const std::wstring& name);

    // 1-based row and column. The text is set as text (never parsed as a formula or number);
    // colour is 0xRRGGBB, used when setColour.
    Status WriteCell(const std::wstring& sheet, int row, int column, const std::wstring& text, bool clearFirst,
                     bool setColour, uint32_t rgb);
    // Many cells of one sheet in few calls: the texts by the smallest ranges that cover the
    // changed places (a place between them filled by `known`, empty when it has none; a gap is
    // covered where that costs less than one more call), the colours one call per colour,
    // places cleared first where asked. Texts are `length` characters, valid during the call.
    struct CellWrite {
        int row = 0, column = 0;
        const wchar_t* text = nullptr;
        size_t length = 0;
        bool clearFirst = false;
        bool setColour = false;
        uint32_t rgb = 0;
    };
    using KnownText = std::function<bool(int row, int column, const wchar_t*& text, size_t& length)>;
    Status WriteCells(const std::wstring& sheet, const std::vector<CellWrite>& cells, const KnownText& known);
    // Around many writes (one flush of the sync): the document's sheets and their names are
    // asked once at the start; inside, FindSheet without adding answers from those names and
    // the other calls find their sheets without asking for the document's sheets again. A
    // batch not ended is dropped by the next BeginBatch or when the document goes.
    Status BeginBatch();
    Status EndBatch();
    bool InBatch() const;
    // isText, when given, tells whether the office holds the place as text (not a number, a
    // formula or nothing).
    Status ReadCell(const std::wstring& sheet, int row, int column, std::wstring& text, uint32_t& rgb,
                    bool* isText = nullptr);
    // Clears contents and formats of rows 1..rows, columns 1..columns.
    Status ClearRange(const std::wstring& sheet, int rows, int columns);

    // Whether the document still shows in a window of the office.
    Status IsVisible(bool& visible);
    // Shows the document's window and brings it to the front.
    Status Show();

    Status Store();
    // Closes the document (unsaved changes dropped: store first).
    Status CloseDocument();
    // Ends the office when this session started it; leaves one the user runs alone.
    void Disconnect();

    const std::wstring& LastError() const { return m_error; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::wstring m_error;
};

} // namespace calcuno
