/*
 * Builds an English locale for the calendar tests by replacing only the month names of the French
 * one, whose other settings stay in force.
 */
#pragma once

#include "core/LocaleDates.h"

namespace veltrac {

inline TLocaleDates EnglishLocale() {
    TLocaleDates l = TLocaleDates::French();
    l.shortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    l.longMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                        "July",    "August",   "September", "October", "November", "December"};
    return l;
}

}  // namespace veltrac
