#pragma once

// The month of the local calendar, for texts that suggest "this month".

namespace csb {

struct YearMonth {
    int year = 0;
    int month = 0;  // 1 to 12
    bool operator==(const YearMonth&) const = default;
};

// Today's year and month in the computer's time zone.
YearMonth CurrentMonth();

}  // namespace csb
