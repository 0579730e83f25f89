#pragma once

#include <optional>
#include <string>

#include "platform/clients/social/GraphRequest.h"

namespace kit {

// One post to the player's feed, and the parameters of its graph request ("me/feed"). Every
// property is unset until given.
class FacebookFeedPost {
public:
    // The text itself when it is not empty, else "".
    static std::string safeString(const std::optional<std::string>& text);

    // "message", "picture", "link", "name", "caption" and "description", always, as empty
    // texts when unset; "actions" only when the action name is not empty: the JSON text of one
    // object with "name" and, when set, "link".
    social::GraphParameters buildParams() const;

    const std::optional<std::string>& message() const { return message_; }
    void setMessage(std::optional<std::string> text) { message_ = std::move(text); }
    const std::optional<std::string>& picture() const { return picture_; }
    void setPicture(std::optional<std::string> url) { picture_ = std::move(url); }
    const std::optional<std::string>& link() const { return link_; }
    void setLink(std::optional<std::string> url) { link_ = std::move(url); }
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> text) { name_ = std::move(text); }
    const std::optional<std::string>& caption() const { return caption_; }
    void setCaption(std::optional<std::string> text) { caption_ = std::move(text); }
    const std::optional<std::string>& description() const { return description_; }
    void setDescription(std::optional<std::string> text) { description_ = std::move(text); }
    const std::optional<std::string>& actionName() const { return actionName_; }
    void setActionName(std::optional<std::string> text) { actionName_ = std::move(text); }
    const std::optional<std::string>& actionLink() const { return actionLink_; }
    void setActionLink(std::optional<std::string> url) { actionLink_ = std::move(url); }

private:
    std::optional<std::string> message_;
    std::optional<std::string> picture_;
    std::optional<std::string> link_;
    std::optional<std::string> name_;
    std::optional<std::string> caption_;
    std::optional<std::string> description_;
    std::optional<std::string> actionName_;
    std::optional<std::string> actionLink_;
};

} // namespace kit
