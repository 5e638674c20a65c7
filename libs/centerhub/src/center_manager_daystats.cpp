// The market's daily statistics, published as the day files the statistics store reads: one
// file per trading day named "YYYYMMDD.dat" holding one 24-byte record per statistics block
// (block id, rises, falls, unchanged as int32; inflow and outflow as float32, little-endian),
// listed with their CRC-32 in MarketDataFlag.xml.
#include "center_manager.h"

#include "paths.h"
#include "text_util.h"
#include "xml_file.h"

#include "commonlib/CodeFile.h"
#include "commonlib/PathFactory.h"

#include <marketsim/engine.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace centerhub::detail {
namespace {

// The current month and the two before it.
constexpr int kMonthsPublished = 3;

std::string DayFileBytes(const marketsim::BlockDay& day)
{
    std::string bytes;
    for (const auto& f : day.blocks) {
        char rec[24];
        const std::int32_t ints[4] = {f.blockId, f.rises, f.falls, f.unchanged};
        const float money[2] = {float(f.inflow), float(f.outflow)};
        std::memcpy(rec, ints, 16);
        std::memcpy(rec + 16, money, 8);
        bytes.append(rec, sizeof rec);
    }
    return bytes;
}

bool WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    // Written beside and renamed, so a reader never sees half a file.
    const std::filesystem::path tmp = path.string() + ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), std::streamsize(bytes.size())))
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

}  // namespace

CString CenterManager::GetMarketDataAddress()
{
    if (!m_pEngine || !IsMarketReady())
        return CString();
    std::string folder = ToUtf8(CPathFactory::GetAppPath());
    if (folder.empty())
        folder = ConfigFolder() + "/centerhub";
    if (folder.back() != '/')
        folder += '/';
    folder += "daystats/";
    if (!EnsureFolder(folder))
        return CString();
    const marketsim::Date today = marketsim::LocalDate(m_pEngine->Now());
    int year = today / 10000, month = today / 100 % 100 - (kMonthsPublished - 1);
    while (month < 1) {
        month += 12;
        --year;
    }
    const auto days = marketsim::StatisticsBlockDays(*m_pEngine, year * 10000 + month * 100 + 1, today);
    TiXmlElement root("MarketDataFlag");
    for (const auto& day : days) {
        char name[32];
        std::snprintf(name, sizeof name, "%08d.dat", int(day.date));
        const std::string bytes = DayFileBytes(day);
        if (!WriteBytes(std::filesystem::u8path(folder + name), bytes))
            continue;
        TiXmlElement file("file");
        file.SetAttribute("name", name);
        file.SetAttribute("crc32", std::to_string(CCodeFile::crc_32(bytes.data(), bytes.size())).c_str());
        root.InsertEndChild(file);
    }
    if (!WriteXmlFile(FromUtf8(folder + "MarketDataFlag.xml"), root))
        return CString();
    return FromUtf8("file://" + folder);
}

}  // namespace centerhub::detail
