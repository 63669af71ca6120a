#pragma once

#include "framework/core/message.h"

#include <string>
#include <string_view>

namespace kv {

/// The notification names of the update flow.
struct NotiConst {
    static constexpr std::string_view UPDATE_MESSAGE = "UpdateMessage";
    static constexpr std::string_view UPDATE_EXTRACT = "UpdateExtract";
    static constexpr std::string_view UPDATE_DOWNLOAD = "UpdateDownload";
    static constexpr std::string_view UPDATE_PROGRESS = "UpdateProgress";
    static constexpr std::string_view UPDATE_DOWNLOAD_ERROR = "UpdateDownloadError";
};

/// A result of the update worker: the notification name and its parameter.
struct NotiData {
    std::string evName;
    MessageBody evParam;
};

}  // namespace kv
