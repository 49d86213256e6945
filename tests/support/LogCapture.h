/*
 * Lets a test check what was logged. A lambda appends each record to a vector, which the accessors
 * read.
 */
#pragma once
// Captures every log record while it lives and puts the previous sink back afterwards.
#include "ve/base/Log.h"

#include <algorithm>
#include <string>
#include <vector>

class LogCapture {
public:
    LogCapture() : m_previous(ve::setLogSink([this](const ve::LogRecord& record) { m_vRecords.push_back(record); })) {}
    ~LogCapture() { ve::setLogSink(std::move(m_previous)); }
    // The installed sink holds this object's address, so a copy would not be the one receiving
    // records.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<ve::LogRecord>& records() const { return m_vRecords; }
    std::size_t countTag(const std::string& tag) const
    {
        return static_cast<std::size_t>(
            std::count_if(m_vRecords.begin(), m_vRecords.end(), [&](const ve::LogRecord& r) { return r.tag == tag; }));
    }
    void clear() { m_vRecords.clear(); }

private:
    std::vector<ve::LogRecord> m_vRecords;
    // Declared after the vector, so the vector exists before the sink is installed.
    ve::LogSink m_previous;
};
