#include "framework/core/language_localization.h"

#include "base/log.h"
#include "engine/core/scene_object.h"
#include "framework/core/language_mgr.h"

void LanguageLocalization::OnCreate() {
    _text = sceneObject().GetComponent<kv::engine::Text>();
    if (!_text) {
        kv::log::Error("No find the LanguageLocalization in " + sceneObject().name());
        return;
    }
    if (!strLanKey.empty()) _text->SetText(kv::LanguageMgr::Get(strLanKey));  // once; later table changes stay out
}
