/*
 * Looks a format up in the main bundle and fills it, turning a mismatch into an error that names
 * the resource.
 */
#include "util/LocalizedFormat.h"

#include <span>
#include <stdexcept>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ResourceError.h"

namespace LocalizedFormat {

std::string format(std::string_view key, std::initializer_list<CheckedFormat::Argument> arguments,
                   std::string_view table)
{
    const auto& bundle = fnd::Bundle::main();
    const std::string text = bundle.localizedString(key, "", table);
    try {
        return CheckedFormat::format(text, std::span<const CheckedFormat::Argument>(arguments.begin(), arguments.size()));
    } catch (const std::invalid_argument& error) {
        // An empty table name is reported as "Localizable"; the lookup above received it as given.
        const std::string name = table.empty() ? "Localizable" : std::string(table);
        // Without a path the error names the table instead.
        const auto file = bundle.pathForResource(name, "json");
        throw fnd::ResourceError(file ? file->string() : name + " strings table", "key \"" + std::string(key) + "\"",
                                 error.what());
    }
}

} // namespace LocalizedFormat
