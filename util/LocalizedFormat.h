#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "util/CheckedFormat.h"

// A localized format of a strings table filled with whole and floating-point numbers. A format
// whose conversions do not fit the arguments throws fnd::ResourceError naming the strings
// table's file and the key, so a broken resource is reported instead of read past.
namespace LocalizedFormat {

std::string format(std::string_view key, std::initializer_list<CheckedFormat::Argument> arguments,
                   std::string_view table = "");

} // namespace LocalizedFormat
