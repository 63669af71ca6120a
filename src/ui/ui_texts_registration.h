#pragma once

namespace kv::script {
class State;
}

namespace kv {

/// Joins the texts, name plates and bubbles to the client: the name-plate and bubble parts become the makers of
/// their entity kinds, and the scripts' bindings of the rich text, the colour flash and the interface toolkit are
/// added to every new script state.
void RegisterUiTexts();

/// What the scripts see of these classes: `UIEx.RichText`, `ShakeColor`, `ZuravodadO.Tool.UITool`.
void BindUiTexts(script::State& state);

}  // namespace kv
