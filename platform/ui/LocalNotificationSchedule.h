#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/ui/LocalNotification.h"

namespace ui {

// The pending local notifications, kept in one file of the data folder ("notifications.json")
// so that they outlive the process. Every change is written at once, atomically. A file that
// cannot be read is moved aside (never deleted) and the schedule starts empty.
class LocalNotificationSchedule {
public:
    static constexpr const char* kFileName = "notifications.json";

    explicit LocalNotificationSchedule(std::filesystem::path file);

    // Pending notifications by fire date; equal dates in the order they were scheduled.
    const std::vector<LocalNotification>& pending() const { return pending_; }
    // Earliest pending fire date, or none.
    std::optional<double> nextFireDate() const;

    void add(LocalNotification notification);
    void clear();
    // Removes and returns the notifications whose fire date is at or before `now`, in order.
    std::vector<LocalNotification> takeDue(double now);

    const std::filesystem::path& file() const { return file_; }

private:
    void load();
    void insertSorted(LocalNotification notification);
    void save() const;

    std::filesystem::path file_;
    std::vector<LocalNotification> pending_;
};

} // namespace ui
