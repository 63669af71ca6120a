#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace kv::script {
class LuaTable;
}

namespace kv {

class RichText;
struct SmiliesData;
using SmiliesList = std::vector<std::shared_ptr<SmiliesData>>;

/// The registry of chat emoticons and the maker of the objects a rich text places over its markup: emoticon images
/// (static or animated) and link buttons, whose clicks reach the script function "CtrlManager.LinkTextClick". The
/// image and button templates come from the bundle "ui/chat"; until it has loaded, texts show their placeholders
/// alone. Child objects are reused by name prefix ("face_", "link_"): cleaning only deactivates them.
class SmiliesLoader {
public:
    struct SmiliesInfo {
        std::string abpath;
        std::vector<std::string> sprites;
    };
    struct LinkData {
        engine::Ref<engine::SceneObject> richtext;
        std::string m_strLinkid;
    };

    static SmiliesLoader& Instance();

    /// Registers emoticons from the scripts' table {atlas bundle, {{key=, sprite="a|b", ab=}, ...}}; a key keeps
    /// its first registration. Then loads the atlas bundle and the templates.
    void SetSmiliesData(const script::LuaTable& data);
    bool isSmilies(std::string_view key) const { return m_dicSmilies.contains(key); }
    void generateSmilies(RichText& richtext, SmiliesData& data, engine::Vector2 posStart, engine::Vector2 posEnd,
                         engine::Vector2 anchorPivot, float chatHeight, float maxwidth);
    void cleanChildList(engine::SceneObject& obj, const SmiliesList& lstSmilites);
    /// Kept from the older interface; the bindings go with cleanChildList.
    void removeLinkTextBind() {}
    /// How far a link's first button moves right off its text's start, by the anchor's x: inwards from either
    /// edge, half as far from the middle.
    static float getXOffsetValue(engine::Vector2 anchor_pivot);

    /// The templates, normally taken from "ui/chat"; tools and tests may hand their own objects, which are copied.
    void SetTemplates(engine::SceneObject* image, engine::SceneObject* button);
    void Register(std::string key, SmiliesInfo info) { m_dicSmilies.try_emplace(std::move(key), std::move(info)); }
    size_t linkBindingCount();

private:
    void loadSmiliesSprite(RichText& richtext, SmiliesData& data, engine::Vector2 pos, engine::Vector2 anchor);
    void loadLinkSprite(RichText& richtext, SmiliesData& data, engine::Vector2 start, engine::Vector2 end,
                        engine::Vector2 anchor, float fontHeight, float maxWidth);
    engine::SceneObject& createLinkObj(RichText& richtext, engine::Vector2 start, engine::Vector2 end,
                                       engine::Vector2 anchor, float fontHeight, float maxWidth);
    void addLinkTextBind(engine::SceneObject& button, RichText& richtext, const std::string& linkId);
    static void changeSprite(const std::string& abname, const std::string& assetname, engine::SceneObject& image);

    std::map<std::string, SmiliesInfo, std::less<>> m_dicSmilies;
    std::string m_strSmiliesAbPath;
    engine::Ref<engine::SceneObject> m_imageTemplate;
    engine::Ref<engine::SceneObject> m_buttonTemplate;
    std::vector<std::pair<engine::Ref<engine::SceneObject>, LinkData>> m_dicLinkText;
    std::mutex m_objlock;
};

/// The first inactive child of parent whose name starts with prefix, activated, or a new copy of the template under
/// parent: the objects a text places over its markup are reused this way.
engine::SceneObject& ReuseOrClone(engine::SceneObject& parent, const engine::SceneObject& original,
                                  std::string_view prefix);
/// Deactivates every child of parent whose name starts with prefix.
void DeactivateChildren(engine::SceneObject& parent, std::string_view prefix);

}  // namespace kv
