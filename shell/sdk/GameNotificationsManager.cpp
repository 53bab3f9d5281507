/*
 * Keeps the scheduled notifications in memory and mirrors them to a JSON file that is rewritten
 * whole at each change. Initialize has to come first: it loads what an earlier run kept, which a
 * later Save would otherwise overwrite. Scheduling and cancelling change the list, save it, and
 * undo the change if saving throws, so memory and file stay in step.
 */
#include "shell/sdk/GameNotificationsManager.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"
#include "engine/scene/ComponentRegistry.h"
#include "shell/sdk/AndroidHost.h"

namespace NimboSDK {

namespace {

using Json = rapidjson::Value;

std::filesystem::path FilePath() { return AndroidHost::dataFolder() / GameNotificationsManager::kFileName; }

// Unlike an empty text, a missing or non-string member is an error; the exception names the key
// and ends up in Load's log line.
std::string Text(const Json& object, const char* key) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsString()) throw std::runtime_error(std::string("no text ") + key);
    return {it->value.GetString(), it->value.GetStringLength()};
}

// Every field is required, in the form Save writes it; there are no fallbacks to the struct's
// defaults.
GameNotification NotificationOf(const Json& item) {
    if (!item.IsObject()) throw std::runtime_error("a notification is not an object");
    GameNotification n;
    n.Title = Text(item, "title");
    n.Body = Text(item, "body");
    n.DeliveryTime = Text(item, "deliveryTime");
    n.LargeIcon = Text(item, "largeIcon");
    n.SmallIcon = Text(item, "smallIcon");
    n.Channel = Text(item, "channel");
    auto it = item.FindMember("autoCancel");
    if (it == item.MemberEnd() || !it->value.IsBool()) throw std::runtime_error("no flag autoCancel");
    n.ShouldAutoCancel = it->value.GetBool();
    return n;
}

template <typename Writer>
void WriteText(Writer& writer, const char* key, const std::string& value) {
    writer.Key(key);
    // The length is passed along, so a text containing a null character is written in full.
    writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

}  // namespace

void GameNotificationsManager::Register() { Engine::ComponentRegistry::Register<GameNotificationsManager>(); }

void GameNotificationsManager::Initialize(std::vector<GameNotificationChannel> channels) {
    channels_ = std::move(channels);
    initialized_ = true;
    Load();
}

// Only fills in the default channel; the notification is not kept until it is given to
// ScheduleNotification. An empty channel list gives none even after Initialize.
std::optional<GameNotification> GameNotificationsManager::CreateNotification() const {
    if (!initialized_ || channels_.empty()) return std::nullopt;
    GameNotification notification;
    notification.Channel = channels_.front().Id;
    return notification;
}

void GameNotificationsManager::ScheduleNotification(GameNotification notification) {
    // Added before saving because Save writes the member list; on failure it is the last element,
    // so pop_back removes just this one.
    scheduled_.push_back(std::move(notification));
    try {
        Save();
    } catch (...) {
        scheduled_.pop_back();
        throw;
    }
}

void GameNotificationsManager::CancelAllNotifications() {
    // The old list is moved aside so that Save writes an empty one, and it is put back if that
    // fails.
    std::vector<GameNotification> previous = std::exchange(scheduled_, {});
    try {
        Save();
    } catch (...) {
        scheduled_ = std::move(previous);
        throw;
    }
}

// Restores the scheduled list only; the file's channels are not read, since Initialize supplies
// them. A failure derived from std::exception is logged and leaves the list empty.
void GameNotificationsManager::Load() {
    scheduled_.clear();
    try {
        const auto path = FilePath();
        std::error_code ec;
        // No file is the normal first run and is not logged. An error during the test also reads
        // as no file.
        if (!std::filesystem::exists(path, ec)) return;
        // The size is checked before reading, so an oversized file is never brought into memory;
        // exactly 1048576 bytes still pass.
        if (std::filesystem::file_size(path) > kMaxFileBytes) throw std::runtime_error("the file is too large");
        const std::optional<std::string> text = Engine::ReadFile(path);
        if (!text) throw std::runtime_error("the file cannot be read");
        rapidjson::Document document;
        document.Parse<rapidjson::kParseIterativeFlag>(text->data(), text->size());
        if (document.HasParseError() || !document.IsObject()) throw std::runtime_error("not a JSON object");
        auto it = document.FindMember("scheduled");
        if (it == document.MemberEnd() || !it->value.IsArray()) throw std::runtime_error("no list \"scheduled\"");
        // Collected in a local list first, so one bad item discards the whole file instead of
        // leaving half of it loaded.
        std::vector<GameNotification> loaded;
        for (const Json& item : it->value.GetArray()) loaded.push_back(NotificationOf(item));
        scheduled_ = std::move(loaded);
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("[Notifications] the kept notifications are ignored: ") + e.what());
    }
}

// The keys under "scheduled" must match those NotificationOf reads, or the next Load rejects the
// file.
void GameNotificationsManager::Save() const {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("channels");
    writer.StartArray();
    for (const auto& channel : channels_) {
        writer.StartObject();
        WriteText(writer, "id", channel.Id);
        WriteText(writer, "name", channel.Name);
        WriteText(writer, "description", channel.Description);
        writer.EndObject();
    }
    writer.EndArray();
    writer.Key("scheduled");
    writer.StartArray();
    for (const auto& n : scheduled_) {
        writer.StartObject();
        WriteText(writer, "title", n.Title);
        WriteText(writer, "body", n.Body);
        WriteText(writer, "deliveryTime", n.DeliveryTime);
        WriteText(writer, "largeIcon", n.LargeIcon);
        WriteText(writer, "smallIcon", n.SmallIcon);
        writer.Key("autoCancel");
        writer.Bool(n.ShouldAutoCancel);
        WriteText(writer, "channel", n.Channel);
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    std::string error;
    // The size is given explicitly, and a failed write becomes an exception, which the callers
    // rely on to undo their change.
    if (!Engine::WriteFileAtomically(FilePath(), std::string_view(buffer.GetString(), buffer.GetSize()), &error))
        throw std::runtime_error("[Notifications] " + error);
}

}  // namespace NimboSDK
