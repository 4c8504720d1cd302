// The panel host: loads gauge modules, serves their PanelHost calls, keeps host variables,
// failures and key events, and evaluates every gauge instance's element tree once per pass.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "bitmap.h"
#include "element_kind.h"
#include "framework/gauge.h"
#include "module_library.h"

namespace host {

// Update passes in a simulated second: the clock's second, the live panel's pass rate, the
// flaps' travel and the animations' time all count in them.
inline constexpr int passes_per_second = 18;

// Host variables with ids below this (the vocabulary's) are kept in arrays, the others in maps.
inline constexpr std::uint32_t direct_variable_ids = 1024;

struct LoadedModule {
    std::string name;
    std::string path;
    std::unique_ptr<ModuleLibrary> library;
    const gauge::LinkageHead* linkage = nullptr;
    std::vector<gauge::GaugeRecord*> gauges;   // in the order Linkage lists them
    // Decoded once for every instance of the module's gauges, by resource id.
    std::map<std::uint32_t, std::shared_ptr<const Bitmap>> bitmaps;

    gauge::GaugeRecord* find_gauge(const std::string& gauge_name) const;
    std::string gauge_names() const;           // "A, B"
};

struct MouseList {
    gauge::MouseArea* areas = nullptr;
    bool registered = false;
    std::int32_t width_px = 0, height_px = 0;  // the background the areas were installed on
};

struct GaugeInstance {
    std::string name;
    LoadedModule* module = nullptr;
    gauge::GaugeRecord* record = nullptr;
    std::vector<ElementState> elements;        // depth-first drawing order
    // What the background's `image` points to while this instance is served: the face's head
    // (zeros if it has none), this instance's own, so that a module writing it changes no other
    // instance and not the pixels they share.
    gauge::ImageRecordHead face_head{};
    // Bitmaps loaded through a resource handle other than the module's own.
    std::vector<std::shared_ptr<const Bitmap>> foreign_bitmaps;
    MouseList mouse;
    // Every host variable this instance has read so far (its module's reads and binds while it
    // was being served, its elements' sources), ascending: what a live panel offers controls for.
    std::vector<std::uint32_t> variables_read;
    // Which of the ids below direct_variable_ids are in variables_read: a read is noted on every
    // pass, an insertion only once.
    std::array<std::uint64_t, 16> direct_variables_read{};

    bool version_700() const { return record->version == gauge::gauge_version_700; }
    gauge::DrawElement* background() const { return record->elements[0]; }
    const Bitmap* background_bitmap() const;
};

// A mouse area of an instance's list, with the help id of the group it stands in.
struct MouseAreaAt {
    const gauge::MouseArea* area = nullptr;
    std::uint32_t help_id = 0;
    // Fires on the press and again while held (mouse_fires_repeating).
    bool repeats() const;
};

// What the simulator behind the panel does (host/sim): it hears every key event and panel
// command, and runs at the start of every update pass, after tick and clock advance.
class Simulator {
public:
    virtual ~Simulator() = default;
    virtual void key_event(std::uint32_t event_id, std::uint32_t parameter) = 0;
    // The result the module receives.
    virtual std::uint32_t panel_command(std::uint32_t command) = 0;
    virtual void before_pass() = 0;
};

class PanelHostCore;

// The host that loaded modules are serving, none before the first is made or after it is gone.
// The PanelHost table a module calls carries no host, so a process runs one host at a time.
PanelHostCore* running_host();

// Thrown by a PanelHostCore made while another is running.
struct HostAlreadyRunning : std::logic_error {
    HostAlreadyRunning();
};

class PanelHostCore final : public VariableReader {
public:
    // Becomes the running host; HostAlreadyRunning while another is.
    explicit PanelHostCore(std::vector<std::string> module_dirs);
    ~PanelHostCore();
    PanelHostCore(const PanelHostCore&) = delete;
    PanelHostCore& operator=(const PanelHostCore&) = delete;

    // Loads a module once (ImportTable filled, module_init run).
    LoadedModule* load_module(const std::string& module_name, std::string& error);
    // install, window opened (service 14), initialize.
    GaugeInstance* create_instance(const std::string& instance_name, const std::string& module_name,
                                   const std::string& gauge_name, std::string& error);
    void kill_instance(GaugeInstance& instance);
    GaugeInstance* find_instance(const std::string& instance_name) const;
    const std::vector<std::unique_ptr<GaugeInstance>>& instances() const { return instances_; }
    const std::vector<std::string>& module_dirs() const { return module_dirs_; }
    // Every module file handed to the system's loader, in order, whether or not it proved a
    // gauge module: loading a file runs its code.
    const std::vector<std::string>& module_files_loaded() const { return module_files_loaded_; }

    double variable(std::uint32_t id) const override {
        if (id < direct_variable_count) return direct_variables_[id];
        const auto found = other_variables_.find(id);
        return found == other_variables_.end() ? 0.0 : found->second;
    }
    void set_variable(std::uint32_t id, double value);
    void set_failure(std::uint32_t key, bool active);
    bool failure_active(std::uint32_t key) const { return failures_.count(key) != 0; }

    // One update pass: tick and clock, then every instance in creation order.
    void update_pass();
    // The mouse area a press at background pixel (x, y) reaches: the first area in list order
    // whose box holds it (x <= X < x + width), none outside every area or when the instance
    // has no registered list. What a click fires, whoever presses.
    std::optional<MouseAreaAt> mouse_area_at(const GaugeInstance& instance, std::int32_t x, std::int32_t y) const;
    // Every area of the instance's registered list, in list order.
    std::vector<MouseAreaAt> mouse_areas(const GaugeInstance& instance) const;
    // A press at background pixel (x, y), then `repeats` more firings while held where the
    // area repeats. Returns whether an area took the click.
    bool click(GaugeInstance& instance, std::int32_t x, std::int32_t y, std::uint32_t repeats);
    void call_service(GaugeInstance& instance, std::uint32_t service);
    // Performs a key event as an area or a module sends it.
    void key_event(std::uint32_t event_id, std::uint32_t parameter);

    // Bitmaps of instances created from now on are read for their size alone, their pixels
    // decoded by decode_pixels(): for a host that draws rarely or never (panelview run).
    bool pixels_on_demand = false;
    // Decodes the pixels of every bitmap loaded so far; drawing needs them.
    void decode_pixels() const;

    std::ostream* trace = nullptr;             // "event" and "command" lines
    std::function<void(std::uint32_t, std::uint32_t)> key_event_listener;
    Simulator* simulator = nullptr;            // none: events reach only the trace
    std::function<void()> after_pass;          // at the end of every update pass

    // Served through the PanelHost table while this host is the active one.
    std::uint32_t elements_install(gauge::DrawElement* background, gauge::ResourceHandle resources);
    std::uint32_t elements_update(gauge::DrawElement* background);
    std::uint32_t elements_kill(gauge::DrawElement* background);
    std::uint32_t install_mouse_areas(gauge::MouseArea* areas, gauge::GaugeRecord* gauge,
                                      std::int32_t* size_px);
    std::uint32_t register_mouse_areas(gauge::MouseArea* areas, gauge::GaugeRecord* gauge, bool on);
    std::uint32_t panel_command(std::uint32_t command);
    void read_variable(gauge::ModuleVariable* variable);
    // Adds `id` to the variables_read of the instance being served, if any. Allocates only the
    // first time an instance meets a variable.
    void note_variable_read(std::uint32_t id) const override {
        if (serving_ == nullptr) return;
        if (id < direct_variable_ids) {
            std::uint64_t& word = serving_->direct_variables_read[id / 64];
            const std::uint64_t bit = std::uint64_t(1) << (id % 64);
            if (word & bit) return;
            word |= bit;
        }
        note_new_variable_read(id);
    }

private:
    void note_new_variable_read(std::uint32_t id) const;
    GaugeInstance* serving(gauge::DrawElement* background) const;
    GaugeInstance* serving_gauge(gauge::GaugeRecord* gauge) const;
    const Bitmap* load_bitmap(GaugeInstance& instance, gauge::ResourceHandle resources,
                              std::uint32_t id, int element_number);
    std::uint32_t failure_action(const gauge::FailureRecord* failures) const;
    void fire(GaugeInstance& instance, const gauge::MouseArea& area);

    std::vector<std::string> module_dirs_;
    std::map<std::string, std::unique_ptr<LoadedModule>> modules_;
    std::vector<std::string> module_files_loaded_;
    std::vector<std::unique_ptr<GaugeInstance>> instances_;
    // Variables are read many times a pass: the vocabulary's ids index an array, others a map.
    static constexpr std::uint32_t direct_variable_count = direct_variable_ids;
    std::vector<double> direct_variables_ = std::vector<double>(direct_variable_count, 0.0);
    std::map<std::uint32_t, double> other_variables_;
    std::set<std::uint32_t> failures_;
    std::uint64_t passes_ = 0;
    GaugeInstance* serving_ = nullptr;         // the instance whose routine is running
    std::string install_error_;
};

}  // namespace host
