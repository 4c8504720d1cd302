/*
 * Runs gauge modules: it loads their libraries, answers the calls they make back, and takes gauge
 * instances through install, updates and kill. Modules call in through one static table whose
 * functions name no host, so two pointers supply the context: active_host, set by the constructor,
 * and serving_, set by a Serving object around calls into a gauge. create_instance loads the
 * module, which gets the table before its init runs, then calls the gauge's callbacks, and these
 * come back to build the element list and mouse areas that update_pass, click and kill_instance
 * rely on.
 */
#include "panel_host.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "files.h"
#include "limits.h"

namespace host {
namespace {

using namespace gauge;

// Used only when symbol_bytes reports 0 for Linkage. The null end counts as an entry, so a list of
// up to 255 gauges passes. The limit for imports below works the same way, with up to 63 entries
// before the end.
constexpr std::size_t max_gauges_per_module = 256;
constexpr std::size_t max_import_entries = 64;
// elements_install stops collecting at this count without reporting an error.
constexpr std::size_t max_elements = 4096;
// Bounds the walk over a mouse list that has no end record.
constexpr std::size_t max_mouse_records = 4096;
constexpr std::uint32_t mouse_repeat_bit = 0x00200000;

// Set by the constructor and cleared at the end of the destructor. The table functions below use
// it without a null check, so modules may call them only while a host exists.
PanelHostCore* active_host = nullptr;

// The table handed to every module; each entry forwards to the running host.
std::uint32_t GAUGE_CALL op_elements_query(DrawElement*) { return 1; }
// The operations that return 1 without forwarding just report success to the module; the others
// hand their arguments to the host, which finds the instance through serving_.
std::uint32_t GAUGE_CALL op_elements_install(DrawElement* background, ResourceHandle resources) {
    return active_host->elements_install(background, resources);
}
std::uint32_t GAUGE_CALL op_elements_initialize(DrawElement*) { return 1; }
std::uint32_t GAUGE_CALL op_elements_update(DrawElement* background) {
    return active_host->elements_update(background);
}
std::uint32_t GAUGE_CALL op_elements_generate(DrawElement*, std::uint32_t) { return 1; }
std::uint32_t GAUGE_CALL op_elements_draw(DrawElement*) { return 1; }   // drawing is on demand
std::uint32_t GAUGE_CALL op_elements_kill(DrawElement* background) {
    return active_host->elements_kill(background);
}
std::uint32_t GAUGE_CALL op_install_mouse_areas(MouseArea* areas, GaugeRecord* gauge,
                                                std::int32_t* size_px) {
    return active_host->install_mouse_areas(areas, gauge, size_px);
}
std::uint32_t GAUGE_CALL op_register_mouse_areas(MouseArea* areas, GaugeRecord* gauge) {
    return active_host->register_mouse_areas(areas, gauge, true);
}
std::uint32_t GAUGE_CALL op_unregister_mouse_areas(MouseArea* areas, GaugeRecord* gauge) {
    return active_host->register_mouse_areas(areas, gauge, false);
}
std::uint32_t GAUGE_CALL op_panel_command(std::uint32_t command) {
    return active_host->panel_command(command);
}
// A key event has no result to pass on, so the module is told 1 whatever the listeners do with it.
std::uint32_t GAUGE_CALL op_send_key_event(std::uint32_t event_id, std::uint32_t parameter) {
    active_host->key_event(event_id, parameter);
    return 1;
}
std::uint32_t GAUGE_CALL op_read_variable(ModuleVariable* variable) {
    active_host->read_variable(variable);
    return 1;
}

// The entries are matched to the fields of PanelHost by position, so their order must follow that
// type. The import entries of loaded modules point at this one object, which is why it has static
// lifetime.
PanelHost panel_host_table{
    op_elements_query,       op_elements_install,      op_elements_initialize,
    op_elements_update,      op_elements_generate,     op_elements_draw,
    op_elements_kill,        op_install_mouse_areas,   op_register_mouse_areas,
    op_unregister_mouse_areas, op_panel_command,       op_send_key_event,
    op_read_variable,  // bind_variable: binding is reading, since every read looks up again
    op_read_variable,
};

// Sets `serving` for the duration of one call into a module, and points the background's image
// at the instance's own head: every instance of a gauge shares the background record.
class Serving {
public:
    // The old value is saved before the body overwrites the slot, so nested calls unwind to the
    // instance served outside them. With no elements, before install or after kill, the background
    // record is left alone.
    Serving(GaugeInstance*& slot, GaugeInstance* instance) : slot_(slot), saved_(slot) {
        slot = instance;
        if (instance != nullptr && !instance->elements.empty())
            reinterpret_cast<StaticImage*>(instance->background())->image = &instance->face_head;
    }
    ~Serving() { slot_ = saved_; }

private:
    // A reference to the host's own serving_, so that the destructor can put the saved value back,
    // also when an exception leaves the call.
    GaugeInstance*& slot_;
    GaugeInstance* saved_;
};

}  // namespace

// Used to keep a module name from leading out of the module folders. "Oskavel" passes; "../x",
// "C:x", "a..b" and an empty name do not.
bool is_plain_file_name(const std::string& name) {
    if (name.empty() || name.find_first_of("/\\:") != std::string::npos ||
        name.find("..") != std::string::npos)
        return false;
    // Without the cast, bytes from 0x80 up would be negative where char is signed and be refused
    // as control characters.
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

// The match is exact, including case, and the first record with the name wins. Records without a
// name cannot be found.
gauge::GaugeRecord* LoadedModule::find_gauge(const std::string& gauge_name) const {
    for (GaugeRecord* gauge : gauges)
        if (gauge->name != nullptr && gauge_name == gauge->name) return gauge;
    return nullptr;
}

std::string LoadedModule::gauge_names() const {
    std::string names;
    for (GaugeRecord* gauge : gauges) {
        if (!names.empty()) names += ", ";
        names += gauge->name != nullptr ? gauge->name : "(unnamed)";
    }
    return names;
}

// elements_install puts the background first in the list, so the front element is the face. Null
// before install, after kill, or when the background has no bitmap.
const Bitmap* GaugeInstance::background_bitmap() const {
    return elements.empty() ? nullptr : elements.front().image;
}

HostAlreadyRunning::HostAlreadyRunning()
    : std::logic_error("a panel host is already running in this process: the modules' PanelHost table "
                       "names no host, so one serves at a time; close the running one first") {}

PanelHostCore* running_host() { return active_host; }

// The check comes before active_host is set. When it throws, the destructor of this half-built
// object does not run, so the host already running keeps its place.
PanelHostCore::PanelHostCore(std::vector<std::string> module_dirs)
    : module_dirs_(std::move(module_dirs)) {
    if (active_host != nullptr) throw HostAlreadyRunning();
    active_host = this;
}

PanelHostCore::~PanelHostCore() {
    while (!instances_.empty()) kill_instance(*instances_.back());
    // Modules are shut down only after the loop above has killed their instances, newest first,
    // since the kill callbacks still run module code.
    for (auto& [name, module] : modules_)
        if (module->linkage->module_deinit != nullptr) module->linkage->module_deinit();
    // Cleared last: the kill and deinit calls above can come back through the table, which needs
    // active_host.
    active_host = nullptr;
}

// Returns a module already loaded, else tries the folders in order. The first folder that holds
// the file decides: if that file is unfit, the later folders are not tried. Failures are not
// remembered, so another request tries again.
LoadedModule* PanelHostCore::load_module(const std::string& module_name, std::string& error) {
    if (auto found = modules_.find(module_name); found != modules_.end()) return found->second.get();
    if (!is_plain_file_name(module_name)) {
        error = "module name '" + module_name + "' must be a plain name, without folders or control characters";
        return nullptr;
    }
    const std::string file_name = module_name + module_file_suffix();
    std::string searched;
    for (const std::string& dir : module_dirs_) {
        const std::string path = dir + "/" + file_name;
        std::error_code missing;
        // symlink_status looks at a link itself, so a link whose target is gone counts as found
        // and fails below with an error, instead of being skipped as missing.
        if (std::filesystem::symlink_status(path, missing).type() == std::filesystem::file_type::not_found) {
            searched += (searched.empty() ? "" : ", ") + dir;
            continue;
        }
        // A FIFO or a folder under a module's name is refused before the loader could block on it.
        if (std::FILE* probe = open_regular_file(path, error)) {
            std::fclose(probe);
        } else {
            error = "cannot load module " + error;
            return nullptr;
        }
        std::string reason;
        // Recorded before the library is opened, so a file that then fails to load is listed too.
        module_files_loaded_.push_back(path);
        auto library = open_module_library(path, reason);
        if (!library) {
            error = "cannot load module " + path + ": " + reason;
            return nullptr;
        }
        auto* linkage = static_cast<const LinkageHead*>(library->symbol("Linkage"));
        auto* import_table = static_cast<ImportEntry*>(library->symbol("ImportTable"));
        if (linkage == nullptr || import_table == nullptr) {
            error = path + " is not a gauge module: it does not export Linkage and ImportTable";
            return nullptr;
        }
        if (linkage->module_id != module_id_gauges) {
            error = path + " is not a gauge module: its Linkage has module id " +
                    std::to_string(linkage->module_id);
            return nullptr;
        }
        // Both lists must end within the records the module exports, where the platform tells
        // their size, so that a damaged module cannot send the host reading past them.
        const std::size_t linkage_bytes = library->symbol_bytes("Linkage");
        const std::size_t import_bytes = library->symbol_bytes("ImportTable");
        if (linkage_bytes != 0 && linkage_bytes < sizeof(LinkageHead)) {
            error = path + " is not a gauge module: its Linkage is " + std::to_string(linkage_bytes) + " bytes";
            return nullptr;
        }
        auto module = std::make_unique<LoadedModule>();
        module->name = module_name;
        module->path = path;
        // The list of gauge record pointers starts right behind the head in Linkage and ends with
        // a null.
        auto* const* gauges = reinterpret_cast<GaugeRecord* const*>(linkage + 1);
        const std::size_t max_gauges = linkage_bytes != 0
                                           ? (linkage_bytes - sizeof(LinkageHead)) / sizeof(GaugeRecord*)
                                           : max_gauges_per_module;
        // With room for three pointers at most two gauges pass, because the third slot must be the
        // null. The check runs before the next entry is read, so the walk stays within the limit.
        for (std::size_t i = 0; gauges[i] != nullptr; ++i) {
            if (i + 1 >= max_gauges) {
                error = path + " is not a gauge module: its gauge list has no null end within Linkage";
                return nullptr;
            }
            module->gauges.push_back(gauges[i]);
        }
        const std::size_t max_imports = import_bytes != 0 ? import_bytes / sizeof(ImportEntry) : max_import_entries;
        // Entries are only collected here and filled in once the whole list has been checked. A
        // module may list the panel services more than once, and each such entry gets the table.
        std::vector<ImportEntry*> panel_services;
        for (std::size_t i = 0; import_table[i].service_id != 0; ++i) {
            if (i + 1 >= max_imports) {
                error = path + " is not a gauge module: its ImportTable has no end entry within itself";
                return nullptr;
            }
            if (import_table[i].service_id == panel_services_id) panel_services.push_back(&import_table[i]);
        }
        if (panel_services.empty()) {
            error = path + " is not a gauge module: its ImportTable has no entry for service 15 (the panel services)";
            return nullptr;
        }
        // Must come before module_init, which may already call the panel services.
        for (ImportEntry* entry : panel_services) entry->table = &panel_host_table;
        module->linkage = linkage;
        module->library = std::move(library);
        if (linkage->module_init != nullptr) linkage->module_init();
        // Stored only after init has run. From here on the map owns the module, and callers get a
        // plain pointer into it.
        return (modules_[module_name] = std::move(module)).get();
    }
    error = "module " + file_name + " not found; searched: " + (searched.empty() ? "(no folders)" : searched);
    return nullptr;
}

// Runs the gauge's callbacks in a fixed order: query, install, mouse areas, window open,
// initialize, with a service call before and after each callback for version 700 gauges. On
// failure it returns null with error set, and no instance of that name remains. A module loaded
// for the attempt stays loaded.
GaugeInstance* PanelHostCore::create_instance(const std::string& instance_name,
                                              const std::string& module_name,
                                              const std::string& gauge_name, std::string& error) {
    if (find_instance(instance_name) != nullptr) {
        error = "an instance called " + printable(instance_name) + " exists already";
        return nullptr;
    }
    if (instances_.size() >= max_gauge_instances) {
        error = "more than " + std::to_string(max_gauge_instances) +
                " gauge instances, far more than a real panel has (a few dozen)";
        return nullptr;
    }
    LoadedModule* module = load_module(module_name, error);
    if (module == nullptr) return nullptr;
    GaugeRecord* record = module->find_gauge(gauge_name);
    if (record == nullptr) {
        error = "module " + module_name + " has no gauge " + gauge_name + "; it has: " + module->gauge_names();
        return nullptr;
    }
    auto owned = std::make_unique<GaugeInstance>();
    GaugeInstance& instance = *owned;
    instance.name = instance_name;
    instance.module = module;
    instance.record = record;
    // Listed before any callback runs, because kill_instance removes it from this list if the
    // install fails. The list holds pointers, so the reference stays good when the list grows.
    instances_.push_back(std::move(owned));

    Serving serving(serving_, &instance);
    // Cleared first because callbacks cannot return an error text: load_bitmap leaves it here
    // during install, and it is looked at once install is over.
    install_error_.clear();
    call_service(instance, service_pre_query);
    if (record->query != nullptr) record->query();
    call_service(instance, service_post_query);
    call_service(instance, service_pre_install);
    if (record->install != nullptr) record->install(module->library->resource_handle());
    call_service(instance, service_post_install);
    // For version 700 gauges the host installs and registers the mouse areas itself. This waits
    // until install is over, since the size comes from the background bitmap loaded there.
    if (instance.version_700() && record->mouse_areas != nullptr) {
        const Bitmap* face = instance.background_bitmap();
        std::int32_t size[2] = {face ? face->width_px() : 0, face ? face->height_px() : 0};
        install_mouse_areas(record->mouse_areas, record, size);
        register_mouse_areas(record->mouse_areas, record, true);
    }
    // A missing or bad bitmap is found only now. The instance is taken down through the normal
    // kill callbacks, although its window open and initialize calls were not made.
    if (!install_error_.empty()) {
        error = install_error_;
        kill_instance(instance);
        return nullptr;
    }
    call_service(instance, service_window_open);
    call_service(instance, service_pre_initialize);
    if (record->initialize != nullptr) record->initialize();
    call_service(instance, service_post_initialize);
    return &instance;
}

// The reference is dead when this returns, as the instance is destroyed with its list entry.
void PanelHostCore::kill_instance(GaugeInstance& instance) {
    {
        // The inner block puts serving_ back to its earlier value before the instance is erased.
        // The mouse areas are unregistered inside it because register_mouse_areas acts only on the
        // instance being served.
        Serving serving(serving_, &instance);
        call_service(instance, service_window_close);
        call_service(instance, service_pre_kill);
        if (instance.record->kill != nullptr) instance.record->kill();
        call_service(instance, service_post_kill);
        if (instance.version_700() && instance.record->mouse_areas != nullptr)
            register_mouse_areas(instance.record->mouse_areas, instance.record, false);
    }
    for (auto it = instances_.begin(); it != instances_.end(); ++it) {
        if (it->get() == &instance) {
            instances_.erase(it);
            break;
        }
    }
}

// Covers the bitmaps that a module's instances share as well as those an instance loaded through
// another resource handle, which are kept apart in foreign_bitmaps.
void PanelHostCore::decode_pixels() const {
    for (const auto& [name, module] : modules_)
        for (const auto& [id, bitmap] : module->bitmaps) bitmap->decode_pixels();
    for (const auto& instance : instances_)
        for (const auto& bitmap : instance->foreign_bitmaps) bitmap->decode_pixels();
}

GaugeInstance* PanelHostCore::find_instance(const std::string& instance_name) const {
    for (const auto& instance : instances_)
        if (instance->name == instance_name) return instance.get();
    return nullptr;
}

// Ids below direct_variable_count index an array; the rest go to a separate container, where a
// first write creates the entry.
void PanelHostCore::set_variable(std::uint32_t id, double value) {
    if (id < direct_variable_count) direct_variables_[id] = value;
    else other_variables_[id] = value;
}

void PanelHostCore::set_failure(std::uint32_t key, bool active) {
    if (active) failures_.insert(key);
    else failures_.erase(key);
}

// One simulation step. Each instance finishes its update, generate and draw before the next one
// starts, in creation order.
void PanelHostCore::update_pass() {
    ++passes_;
    set_variable(host_var_tick_count, variable(host_var_tick_count) + 1);
    // The clock gains one second each time passes_ reaches a multiple of passes_per_second, while
    // the tick count above goes up with every pass.
    if (passes_ % std::uint64_t(passes_per_second) == 0) set_variable(host_var_clock_s, variable(host_var_clock_s) + 1);
    // Runs after the clock and before the gauges, so what the simulator sets here is seen by all
    // instances in this same pass.
    if (simulator != nullptr) simulator->before_pass();
    // A module may kill or create nothing from inside an update, so the list is stable here.
    for (std::size_t i = 0; i < instances_.size(); ++i) {
        GaugeInstance& instance = *instances_[i];
        const GaugeRecord& record = *instance.record;
        // Besides naming the instance, this points the shared background record at this instance's
        // image head before its callbacks use it.
        Serving serving(serving_, &instance);
        // call_service without its checks and its own Serving, read afresh for every call as
        // the module may change its record
        auto service = [&record](std::uint32_t code) {
            if (record.version == gauge_version_700 && record.gauge_callback != nullptr)
                record.gauge_callback(0, code, 0);
        };
        service(service_pre_update);
        if (record.update != nullptr) record.update();
        service(service_post_update);
        service(service_pre_generate);
        if (record.generate != nullptr) record.generate(0);
        service(service_post_generate);
        service(service_pre_draw);
        if (record.draw != nullptr) record.draw();
        service(service_post_draw);
    }
    if (after_pass) after_pass();
}

// Does nothing for gauges that are not version 700 or have no callback. It sets up its own
// Serving, so it also works where the caller has none; inside another one the nesting is harmless.
void PanelHostCore::call_service(GaugeInstance& instance, std::uint32_t service) {
    if (!instance.version_700() || instance.record->gauge_callback == nullptr) return;
    Serving serving(serving_, &instance);
    instance.record->gauge_callback(0, service, 0);
}

// The order is fixed: the trace line is written first, then the listener and the simulator hear of
// the event. Each of the three may be absent.
void PanelHostCore::key_event(std::uint32_t event_id, std::uint32_t parameter) {
    if (trace != nullptr) *trace << "event " << event_id << ' ' << parameter << '\n';
    if (key_event_listener) key_event_listener(event_id, parameter);
    if (simulator != nullptr) simulator->key_event(event_id, parameter);
}

std::uint32_t PanelHostCore::panel_command(std::uint32_t command) {
    // Without a simulator the command is accepted and changes nothing.
    const std::uint32_t result = simulator != nullptr ? simulator->panel_command(command) : 1;
    // Traced after the call, unlike a key event, because the line includes the result.
    if (trace != nullptr) *trace << "command " << command << ' ' << result << '\n';
    return result;
}

// The read is noted before the value is fetched, so an id counts as read whatever its value is.
// The result goes back in the module's own record.
void PanelHostCore::read_variable(ModuleVariable* variable) {
    if (variable == nullptr) return;
    note_variable_read(variable->variable_id);
    variable->value = this->variable(variable->variable_id);
}

// Needs an instance being served, as it uses serving_ without a check. The list stays sorted and
// free of duplicates: with 3 and 9 noted, reading 5 gives 3, 5, 9 and reading 9 again changes
// nothing.
void PanelHostCore::note_new_variable_read(std::uint32_t id) const {
    static_assert(direct_variable_ids <= 64 * std::tuple_size_v<decltype(serving_->direct_variables_read)>);
    std::vector<std::uint32_t>& read = serving_->variables_read;
    const auto at = std::lower_bound(read.begin(), read.end(), id);
    if (at == read.end() || *at != id) read.insert(at, id);
}

// Instances of one gauge share the background pointer, so it cannot tell which of them is calling;
// serving_ does, and the pointer only confirms it. A mismatch gives null, and the calling
// operation then returns 0.
GaugeInstance* PanelHostCore::serving(DrawElement* background) const {
    if (serving_ != nullptr && background != nullptr && serving_->background() == background)
        return serving_;
    return nullptr;
}

GaugeInstance* PanelHostCore::serving_gauge(GaugeRecord* gauge) const {
    if (serving_ != nullptr && serving_->record == gauge) return serving_;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Install: the element list and its bitmaps.

const Bitmap* PanelHostCore::load_bitmap(GaugeInstance& instance, ResourceHandle resources,
                                         std::uint32_t id, int element_number) {
    // A module hands back the handle its install received; anything else is looked up afresh.
    const bool own_resources = resources == instance.module->library->resource_handle();
    // The module's cache is keyed by id alone, so it serves only the module's own resources: under
    // another handle the same id may name a different bitmap.
    if (own_resources)
        if (auto found = instance.module->bitmaps.find(id); found != instance.module->bitmaps.end())
            return found->second.get();
    auto where = [&] {
        return "gauge " + std::string(instance.record->name) + " of module " + instance.module->name +
               ", element #" + std::to_string(element_number);
    };
    auto bytes = find_bitmap_resource(resources, id);
    if (!bytes) {
        // Only the first error is kept. The walk over the elements goes on, and create_instance
        // reports the error once install is over.
        if (install_error_.empty()) install_error_ = where() + ": missing bitmap resource " + std::to_string(id);
        return nullptr;
    }
    std::string reason;
    std::shared_ptr<const Bitmap> bitmap = shared_bitmap(*bytes, id, reason, !pixels_on_demand, resource_bytes_owner(resources));
    if (bitmap == nullptr) {
        if (install_error_.empty()) install_error_ = where() + ": " + reason;
        return nullptr;
    }
    // The instance holds a share of the bitmap, which keeps the plain pointer returned here valid
    // until its elements are killed or installed again.
    if (!own_resources) {
        instance.foreign_bitmaps.push_back(bitmap);
        return bitmap.get();
    }
    return (instance.module->bitmaps[id] = std::move(bitmap)).get();
}

std::uint32_t PanelHostCore::elements_install(DrawElement* background, ResourceHandle resources) {
    GaugeInstance* instance = serving(background);
    if (instance == nullptr) return 0;
    // Starting from empty lists lets a module install again without elements piling up.
    instance->elements.clear();
    instance->foreign_bitmaps.clear();

    // Depth first: an element, then each child with its own subtree.
    std::vector<std::pair<DrawElement*, int>> pending{{background, 0}};
    // Leaves out an element reached a second time, so a list that loops back on itself still ends
    // and a shared child appears once, where it is first met.
    std::set<DrawElement*> seen;
    while (!pending.empty() && instance->elements.size() < max_elements) {
        auto [element, depth] = pending.back();
        pending.pop_back();
        if (element == nullptr || !seen.insert(element).second) continue;
        ElementState state;
        state.element = element;
        state.depth = depth;
        // Numbers start at 1 in drawing order and are what an install error calls the element.
        state.number = static_cast<int>(instance->elements.size()) + 1;
        instance->elements.push_back(std::move(state));
        if (element->children == nullptr) continue;
        std::vector<DrawElement*> children;
        for (DrawElement* const* child = element->children; *child != nullptr; ++child)
            children.push_back(*child);
        // The last entry of pending is taken first, so children are pushed in reverse. A
        // background with children A and B, where A has a child A1, is listed as background, A,
        // A1, B at depths 0, 1, 2, 1.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.emplace_back(*child, depth + 1);
    }

    InstallContext context{instance->version_700(), {}};
    // A second pass, because the load function holds a reference to the element's state, which a
    // growing list could move.
    for (ElementState& state : instance->elements) {
        context.load = [this, instance, resources, &state](std::uint32_t id) {
            return load_bitmap(*instance, resources, id, state.number);
        };
        state.description = &element_kind(state.element->kind);
        if (state.description->install != nullptr) state.description->install(state, context);
    }

    // The list is not empty here, as serving accepted the background and so it was not null.
    const Bitmap* face_bitmap = instance->elements.front().image;
    // The instance gets its own copy of the head, since the module may reach it through the shared
    // record. Without a bitmap it is an empty head, so the record's image still points at
    // something.
    instance->face_head = face_bitmap != nullptr ? face_bitmap->head : ImageRecordHead{};
    reinterpret_cast<StaticImage*>(background)->image = &instance->face_head;
    return 1;
}

std::uint32_t PanelHostCore::elements_kill(DrawElement* background) {
    GaugeInstance* instance = serving(background);
    if (instance == nullptr) return 0;
    for (ElementState& state : instance->elements)
        if (state.description != nullptr && state.description->release != nullptr) state.description->release(state);
    auto* face = reinterpret_cast<StaticImage*>(background);
    // The record is cleared only if it points at this instance's head, which is about to go; a
    // pointer set by something else is left as it is.
    if (face->image == &instance->face_head) face->image = nullptr;
    instance->elements.clear();
    instance->foreign_bitmaps.clear();
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Update: every input of every element, in drawing order.

std::uint32_t PanelHostCore::failure_action(const FailureRecord* failures) const {
    // With no failure active, which spares every element the walk, the answer is the same as for a
    // list without a match.
    if (failures_.empty()) return failure_action_none;
    // The list ends at key 0, and a null list counts as empty. The first active record wins: if
    // the first two are both active, the action of the first is returned.
    for (const FailureRecord* record = failures; record != nullptr && record->key != 0; ++record)
        if (failure_active(record->key)) return record->action;
    return failure_action_none;
}

// The failure action is worked out for each element from its own list and passed into its
// evaluation, so a failure set between passes takes effect at the next update.
std::uint32_t PanelHostCore::elements_update(DrawElement* background) {
    GaugeInstance* instance = serving(background);
    if (instance == nullptr) return 0;
    const EvaluateContext context{*this, instance->version_700()};
    for (ElementState& state : instance->elements)
        evaluate_element(state, context, failure_action(state.element->failures));
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Mouse.

std::uint32_t PanelHostCore::install_mouse_areas(MouseArea* areas, GaugeRecord* gauge,
                                                 std::int32_t* size_px) {
    GaugeInstance* instance = serving_gauge(gauge);
    if (instance == nullptr) return 0;
    // Resets the registration as well, so areas installed again take no clicks until they are
    // registered again.
    instance->mouse = MouseList{};
    instance->mouse.areas = areas;
    // Boxes are given in background pixels, so installing on the background is the identity.
    if (size_px != nullptr) {
        instance->mouse.width_px = size_px[0];
        instance->mouse.height_px = size_px[1];
    }
    return 1;
}

// Accepts only the list that install_mouse_areas stored for the instance being served, so
// installing has to come first. Anything else returns 0 and changes nothing.
std::uint32_t PanelHostCore::register_mouse_areas(MouseArea* areas, GaugeRecord* gauge, bool on) {
    GaugeInstance* instance = serving_gauge(gauge);
    if (instance == nullptr || instance->mouse.areas != areas) return 0;
    instance->mouse.registered = on;
    return 1;
}

bool MouseAreaAt::repeats() const { return area != nullptr && (area->mouse_flags & mouse_repeat_bit) != 0; }

// Gives the clickable areas in list order, each with the help id of the group begun last before
// it. A group with id 7, two areas, a group with id 9 and one area give 7, 7 and 9; areas ahead of
// any group get 0. Unregistered areas give an empty list.
std::vector<MouseAreaAt> PanelHostCore::mouse_areas(const GaugeInstance& instance) const {
    std::vector<MouseAreaAt> areas;
    if (!instance.mouse.registered || instance.mouse.areas == nullptr) return areas;
    std::uint32_t help_id = 0;
    const MouseArea* area = instance.mouse.areas;
    for (std::size_t i = 0; i < max_mouse_records && area->area_kind != mouse_list_end; ++i, ++area) {
        if (area->area_kind == mouse_group_begin) help_id = area->help_id;
        if (area->area_kind == mouse_area) areas.push_back({area, help_id});
    }
    return areas;
}

// Where boxes overlap, the area listed first wins.
std::optional<MouseAreaAt> PanelHostCore::mouse_area_at(const GaugeInstance& instance, std::int32_t x,
                                                         std::int32_t y) const {
    for (const MouseAreaAt& at : mouse_areas(instance)) {
        const PixelBox& box = at.area->box;
        // The right and bottom edges are exclusive: a box at x 10 with width 20 takes 10 to 29.
        if (x >= box.x && y >= box.y && x < box.x + box.width && y < box.y + box.height) return at;
    }
    return std::nullopt;
}

// Returns whether an area was hit, even if that area has neither an event nor a handler. With
// repeats at 3, a repeating area fires four times and any other area once.
bool PanelHostCore::click(GaugeInstance& instance, std::int32_t x, std::int32_t y, std::uint32_t repeats) {
    const std::optional<MouseAreaAt> at = mouse_area_at(instance, x, y);
    if (!at) return false;
    fire(instance, *at->area);
    if (at->repeats())
        for (std::uint32_t r = 0; r < repeats; ++r) fire(instance, *at->area);
    return true;
}

// An event id takes precedence: the handler is called only when the area has none.
void PanelHostCore::fire(GaugeInstance& instance, const MouseArea& area) {
    if (area.event_id != 0) {
        key_event(area.event_id, 0);
    } else if (area.handler != nullptr) {
        // The handler is module code and may call back through the table, so the instance must be
        // the one served while it runs.
        Serving serving(serving_, &instance);
        area.handler(0, area.mouse_flags);
    }
}

}  // namespace host
