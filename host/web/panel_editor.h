// The live panel as an editor: its gauges moved, resized, added and removed while they run, the
// findings of the panel's check kept up to date with every edit, and panel.cfg saved as a panel
// builder writes it (host/core/panel_config_writer.h).
//
// The editor owns the layout that the live panel draws and hit-tests: after every edit that
// layout is rebuilt from the editor's gauges, and the live panel makes new painters for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/core/panel_config.h"
#include "host/core/panel_config_writer.h"
#include "host/core/panel_host.h"

namespace web {

// The least size of a gauge's box, in panel pixels: a smaller one could not be grabbed again.
inline constexpr std::int32_t least_gauge_side_px = 4;

struct EditorGauge {
    std::uint32_t id = 0;                      // stable for the editor's life, across removal
    std::size_t window = 0;
    host::GaugePlacement placement;            // where it is now, in window pixels
    host::GaugeInstance* instance = nullptr;   // null while removed
    bool removed = false;
    // From the panel.cfg the edits would write: the gauge's line (from 1) and its text
    // (UTF-8; the file's bytes in the Windows Cyrillic code page where they are not), and the
    // check's findings on that line.
    int line = 0;
    std::string line_text;
    std::vector<std::string> findings;
};

// A gauge that may be added: every gauge of every module on the search path.
struct PaletteGauge {
    std::string module, gauge;
    std::int32_t default_width_px = 0;         // what the panel draws it at without a width
    std::int32_t bitmap_width_px = 0, bitmap_height_px = 0;
    std::string png;                           // drawn small, for the palette
};

class PanelEditor {
public:
    // `text` is what `config` was read from; `layout` is open_panel's result for it, on `host`.
    // The editor changes `layout` in place as gauges are edited.
    PanelEditor(host::PanelHostCore& host, host::Panel& layout, std::string path, std::string text,
                host::PanelConfig config);

    // Edits; each returns false with what is wrong in `error` and changes nothing then.
    // `x`, `y` are pixels of the gauge's window; width and height its size in them.
    bool place(std::uint32_t id, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
               std::string& error);
    // Adds a gauge of the palette to window `window`; its id in `id`.
    bool add(std::size_t window, const std::string& module, const std::string& gauge, std::int32_t x,
             std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t& id, std::string& error);
    bool remove(std::uint32_t id, std::string& error);
    // A removed gauge back where it was, as undo brings it back.
    bool restore(std::uint32_t id, std::string& error);

    // Writes panel.cfg; `changed_on_disk` when the file is no longer what was opened.
    bool save(bool& changed_on_disk, std::string& error);
    // Whether the edits differ from the file as last read or saved.
    bool dirty() const { return written_.text != text_; }

    const std::vector<EditorGauge>& gauges() const { return gauges_; }
    // panel.cfg as last read or saved, and what it says.
    const std::string& text() const { return text_; }
    const host::PanelConfig& config() const { return config_; }
    // Every finding of the check on the panel as it would be written, in line order; each
    // begins "panel.cfg:LINE: ".
    const std::vector<std::string>& findings() const { return findings_; }
    // The gauge drawn by `instance`, if any.
    const EditorGauge* gauge_of(const host::GaugeInstance* instance) const;
    // Which window holds panel row `y`, and where that window's top is.
    std::optional<std::size_t> window_at(std::int32_t panel_y, std::int32_t& window_top) const;

    // Every gauge of the modules in the host's module folders, each drawn `width_px` wide at most.
    static std::vector<PaletteGauge> palette(host::PanelHostCore& host, std::int32_t width_px);

private:
    EditorGauge* find(std::uint32_t id, std::string& error);
    // Whether the panel still draws at every scale the page asks for with `placed` in window
    // `window`, in place of the gauge `replaced` draws (null: added).
    bool drawable(std::size_t window, const host::GaugeInstance* replaced, const host::PlacedGauge& placed,
                  std::string& error) const;
    // The layout, the file the edits would write and the findings, after an edit.
    void refresh();

    host::PanelHostCore& host_;
    host::Panel& layout_;
    std::string path_;
    std::string text_;                         // the file as last read or saved
    host::PanelConfig config_;                 // parsed from text_
    std::vector<EditorGauge> gauges_;
    host::WrittenPanelConfig written_;
    std::vector<std::string> findings_;
    std::uint32_t next_id_ = 1;
    int added_ = 0;
};

}  // namespace web
