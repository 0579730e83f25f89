#pragma once

#include <string>

namespace kit {

// One row of the in-house banner: its place in the banner's list, its picture and the store
// id of the product it shows.
class MyAds {
public:
    MyAds(int idx, std::string imgName, std::string appId)
        : idx_(idx), imgName_(std::move(imgName)), appId_(std::move(appId))
    {
    }

    int idx() const { return idx_; }
    const std::string& imgName() const { return imgName_; }
    void setImgName(std::string name) { imgName_ = std::move(name); }
    const std::string& appId() const { return appId_; }
    void setAppId(std::string id) { appId_ = std::move(id); }

private:
    int idx_;
    std::string imgName_;
    std::string appId_;
};

} // namespace kit
