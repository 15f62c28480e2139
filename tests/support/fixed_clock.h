#pragma once

#include "reports/report_frame.h"

#include <QDateTime>

// Stops the clock of the reports' closing line at `when` while it lives.
class FixedClock {
public:
    explicit FixedClock(QDateTime when) {
        report_frame::set_clock([when] { return when; });
    }
    ~FixedClock() { report_frame::set_clock({}); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
};
