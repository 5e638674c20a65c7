// Today's stock pool: the pair of JSON texts the business services send (the pool's
// description and its stocks), kept for the pages that show it. UI thread.
#pragma once

#include <string>

class CTodayStockArray {
public:
    void SetData(const std::string& StrFirst, const std::string& StrSecond);
    const std::string& GetFirst() const { return m_strFirst; }
    const std::string& GetSecond() const { return m_strSecond; }
    int GetRevision() const { return m_iRevision; }
    void Clear();

private:
    std::string m_strFirst;
    std::string m_strSecond;
    int m_iRevision = 0;
};

// The process's pool (built on first use).
CTodayStockArray* GetTodayStockArray();
