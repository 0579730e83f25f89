/*
 * Turns the optional properties of a post into the flat text parameters of a graph request, with
 * the action nested as JSON text inside one of them.
 */
#include "kit/social/FacebookFeedPost.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/Log.h"

namespace kit {

std::string FacebookFeedPost::safeString(const std::optional<std::string>& text)
{
    return text && !text->empty() ? *text : std::string();
}

social::GraphParameters FacebookFeedPost::buildParams() const
{
    social::GraphParameters params;
    params["message"] = safeString(message_);
    params["picture"] = safeString(picture_);
    params["link"] = safeString(link_);
    params["name"] = safeString(name_);
    params["caption"] = safeString(caption_);
    params["description"] = safeString(description_);
    if (actionName_ && !actionName_->empty()) {
        nlohmann::json action = {{"name", *actionName_}};
        if (actionLink_) action["link"] = *actionLink_;
        // dump throws when a string is not valid UTF-8. The assignment is then never completed,
        // and the post goes out without "actions" instead of failing altogether.
        try {
            params["actions"] = action.dump();
        } catch (const nlohmann::json::exception& error) {
            fnd::logf("The post's action cannot be written as JSON: %s", error.what());
        }
    }
    return params;
}

} // namespace kit
