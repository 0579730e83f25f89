#pragma once

#include <stdexcept>
#include <string>

namespace fnd {

// A resource, settings or data file that cannot be used. The message names the file and,
// where known, the place in it.
class ResourceError : public std::runtime_error {
public:
    ResourceError(std::string file, std::string where, const std::string& problem)
        : std::runtime_error(file + (where.empty() ? "" : ": " + where) + ": " + problem),
          file_(std::move(file)), where_(std::move(where))
    {
    }
    const std::string& file() const { return file_; }
    const std::string& where() const { return where_; }

private:
    std::string file_;
    std::string where_;
};

} // namespace fnd
