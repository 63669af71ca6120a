#pragma once

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/gui/text.h"

#include <string>

/// Puts the language table's text for a key into its object's text when it is created; templates set the key.
class LanguageLocalization final : public kv::engine::Component {
public:
    static void Describe(kv::engine::ComponentTypeBuilder<LanguageLocalization>& type) {
        type.Field("strLanKey", &LanguageLocalization::strLanKey);
    }

    void OnCreate() override;

    std::string strLanKey;

private:
    kv::engine::Ref<kv::engine::Text> _text;
};
