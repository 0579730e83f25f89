#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

// printf-style formatting of a format text that comes from a resource. Each conversion must
// match its argument (d or i for an int; f, F, e, E, g or G for a double), with flags, width
// and precision of at most two digits; "%%" is a percent sign. A format may use fewer
// arguments than given, never more. Anything else throws std::invalid_argument, so a broken
// resource can never read past the arguments.
namespace CheckedFormat {

using Argument = std::variant<int, double>;

std::string format(std::string_view format, std::span<const Argument> arguments);

} // namespace CheckedFormat
