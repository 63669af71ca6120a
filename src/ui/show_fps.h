#pragma once

#include "engine/core/component_type.h"
#include "engine/gui/immediate_gui.h"

#include <string>
#include <string_view>

namespace kv {

/// The frame-rate overlay's state shared by every overlay of the client.
struct ShowFpsShared {
    bool useFightEffect = true;  // flipped by the test panel
    int iEmptyCount = 0;         // entries of the scripts' object table whose native object is destroyed
    int iCurIndex = 0;           // the object table's count
};

/// A debug overlay placed in a scene: the frame rate over windows of at least half a second, measured on the real
/// clock so that the game's time scale leaves it alone, with the script host's two object-table counters, in a red
/// label. It also carries a panel of test buttons for the scripts' interface-loading switches and operations that
/// free memory, for use while debugging.
class ShowFPS final : public engine::GuiBehaviour {
public:
    static constexpr std::string_view kName = "ShowFPS";

    static void Describe(engine::ComponentTypeBuilder<ShowFPS>& type);
    static ShowFpsShared& Shared();

    float f_UpdateInterval = 0.5f;
    int guiButtonHeight = 100;

    void OnStart() override;
    void OnUpdate() override;
    void OnGUI() override;

    /// Counts one frame at a real time; a window that has lasted longer than the interval ends with it.
    void CountFrame(double now);
    /// Reads the counters of the script host, when one is registered.
    void updateCount();
    /// "FPS:58.82  empty:0  index:12".
    std::string FpsText() const;
    /// Draws the test panel of the loading switches (call it from a GUI pass).
    void onGUITestAsyncLoadUI();

    /// Native memory is released with its last holder, so there is no heap to collect.
    void CShapeGCCollet() {}
    /// Assets are released with their last holder, so there is none left unreferenced to unload.
    void UnloadAssetsCollet() {}
    /// A full collection of the script state.
    void LuaGCCollet();

    float fps() const { return m_fFps; }
    float perFrameLoadCount() const { return m_perFrameLoadCount; }

private:
    void SetPerFrameLoadCount(double count);
    void ReadBackPerFrameLoadCount();

    double m_fLastInterval = 0;
    int m_iFrames = 0;
    float m_fFps = 0;
    engine::GuiStyle m_fontStyle;
    float m_perFrameLoadCount = 0;
};

}  // namespace kv
