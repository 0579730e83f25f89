/*
 * Holds the pending notifications in memory, sorted by fire date, and mirrors them to a file.
 * Loading and adding both insert through insertSorted, and nextFireDate and takeDue depend on that
 * order: the earliest is at the front and those due form a prefix. The constructor loads the file;
 * after that add, clear and a takeDue that removed something each rewrite it whole.
 */
#include "platform/ui/LocalNotificationSchedule.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/foundation/BoundedJson.h"
#include "platform/foundation/DataFile.h"
#include "platform/ui/DataFolderFile.h"

namespace ui {

LocalNotificationSchedule::LocalNotificationSchedule(std::filesystem::path file) : file_(std::move(file)) { load(); }

void LocalNotificationSchedule::load()
{
    pending_.clear();
    // Not through readWholeFile: every unusable file here, unreadable ones too, is moved aside.
    fnd::FileRead read = fnd::readRegularFile(file_);
    // A missing file is the normal state before the first save: the schedule is empty and there is
    // nothing to move aside.
    if (read.outcome == fnd::FileReadOutcome::Missing) return;
    const auto text = read.ok() ? std::optional<std::string>(std::move(read.text)) : std::nullopt;
    std::string problem = read.problem();
    if (text) {
        try {
            const auto json = fnd::parseJson(*text);
            if (!json.is_object() || !json.contains("scheduled") || !json["scheduled"].is_array())
                throw std::invalid_argument("expected an object with the array \"scheduled\"");
            // Entries are converted into a separate list first, so one bad entry rejects the whole
            // file before pending_ is touched. Inserting them one by one then restores the order
            // even if the file is not sorted.
            std::vector<LocalNotification> loaded;
            for (const auto& entry : json["scheduled"]) loaded.push_back(LocalNotification::fromJson(entry));
            for (auto& n : loaded) insertSorted(std::move(n));
            return;
        } catch (const std::exception& error) {
            pending_.clear();
            problem = error.what();
        }
    }
    // Reached when reading, parsing or converting failed; `problem` holds the reason from
    // whichever step it was.
    moveAside(file_, problem);
}

void LocalNotificationSchedule::save() const
{
    nlohmann::json list = nlohmann::json::array();
    for (const auto& n : pending_) list.push_back(n.toJson());
    writeFileAtomically(file_, nlohmann::json{{"scheduled", list}}.dump(2) + "\n");
}

std::optional<double> LocalNotificationSchedule::nextFireDate() const
{
    if (pending_.empty()) return std::nullopt;
    return pending_.front().fireDate;
}

void LocalNotificationSchedule::add(LocalNotification notification)
{
    insertSorted(std::move(notification));
    save();
}

// upper_bound finds the place after all equal dates, which keeps those in the order they were
// added. With 10, 20, 20 pending, a new 20 goes to index 3; lower_bound would put it at index 1,
// ahead of the older ones.
void LocalNotificationSchedule::insertSorted(LocalNotification notification)
{
    const auto place = std::upper_bound(pending_.begin(), pending_.end(), notification.fireDate,
                                        [](double date, const LocalNotification& n) { return date < n.fireDate; });
    pending_.insert(place, std::move(notification));
}

void LocalNotificationSchedule::clear()
{
    pending_.clear();
    save();
}

// The first notification later than `now` ends the due part: with 10, 20, 30 pending and `now` 20,
// the first two are returned and 30 stays.
std::vector<LocalNotification> LocalNotificationSchedule::takeDue(double now)
{
    const auto end = std::find_if(pending_.begin(), pending_.end(), [&](const LocalNotification& n) { return n.fireDate > now; });
    // Moving leaves emptied entries in pending_, so they must be erased before save() writes the
    // list.
    std::vector<LocalNotification> due(std::make_move_iterator(pending_.begin()), std::make_move_iterator(end));
    pending_.erase(pending_.begin(), end);
    // Nothing due means nothing changed, so frequent calls cost no file writes.
    if (!due.empty()) save();
    return due;
}

} // namespace ui
