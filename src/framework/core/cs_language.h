#pragma once

#include <string_view>

namespace kv {

/// The fixed texts of the update flow's panel and dialogs.
struct CSLanguage {
    static constexpr std::string_view LOAD_FILE_ERROR = "下载文件错误!";
    static constexpr std::string_view TIP_PROMPT = "提示";
    static constexpr std::string_view TIP_RELOAD = "重新加载";
    static constexpr std::string_view TIP_EXIT = "退出";
    static constexpr std::string_view TIP_SURE = "确定";
    static constexpr std::string_view TIP_LOAD = "下载";
    static constexpr std::string_view TIP_LOADING_FILES = "正在下载文件:{0}({1})({2}/{3})";
    static constexpr std::string_view TIP_LOADING_FILES_FORMAT = "正在下载文件:({0}/{1}) {2:F2}mb/s";
    static constexpr std::string_view TIP_LOADVERSION_ERROR = "下载版本对比文件错误";
    static constexpr std::string_view TIP_SERVER_LINK_ERROR = "服务器链接失败，请检查网络是否稳定";
    static constexpr std::string_view TIP_NOWIFI_LOAD_TIP = "当前环境非WiFi下,确认要下载更新资源吗?";
    static constexpr std::string_view TIP_PREPARE_LOAD = "准备更新...";
    static constexpr std::string_view TIP_LOADING_VERSION_FILE = "正在加载版本文件...";
    static constexpr std::string_view TIP_ISLOADING = "加载中..";
    static constexpr std::string_view TIP_UNPACK = "正在解包文件:>";
    static constexpr std::string_view TIP_UNPACK_COMPLETE = "解包完成!!!";
    static constexpr std::string_view TIP_CREATE_ROLE_FINISH_FILI = "创角后20级等级福利送VIP";
    static constexpr std::string_view TIP_CREATE_ROLE_FINISH_FILI_ENTITY = "送元宝活动：累登送17000绑元！";
};

}  // namespace kv
