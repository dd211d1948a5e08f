/*
 * Reduces today's local date to the year and month it names.
 */
#include "pagekit/Calendar.h"

#include "tables/PageLayout.h"

namespace csb {

YearMonth CurrentMonth() {
    const CalendarDate today = Today();
    return {today.year, today.month};
}

}  // namespace csb
