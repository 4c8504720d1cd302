// Drives every gauge of every module of the build through the host core from the fuzzer's
// bytes: host variables set to anything, clicks anywhere (held ones too), service codes in any
// order, gauges killed and created again, failures switched on and off. After every update
// pass it checks what the modules handed the host:
//   - every string's text is NUL-terminated within its char_count + 1 bytes, and nothing was
//     written past them;
//   - every needle angle is finite;
//   - every icon index that a module's callback computed is a whole number;
//   - every key event is one its module may send: the event of one of its mouse areas, or one
//     that modules/<Module>/key_events declares its code sends.
// A sanitizer report ends the run like any of these.
//
// The modules stay loaded for the whole process (libFuzzer keeps reading their coverage
// counters), so that each input starts from a module just loaded, their .data and .bss are put
// back as they were after loading before every input.
#include <dlfcn.h>
#include <elf.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <link.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/core/number_format.h"
#include "host/core/panel_host.h"

namespace {

using namespace gauge;

// Sizes module_tables and the set of per-module functions that fill_tables instantiates, so a
// module's index must stay below it. LLVMFuzzerInitialize refuses a longer list before it adds the
// module.
constexpr std::size_t max_modules = 32;
// Run::create ignores requests beyond this many live gauges, except during discovery.
constexpr std::size_t max_instances = 12;
// Bounds the work of one input however many bytes it has; the closing update of operate comes on
// top.
constexpr std::size_t max_operations = 300;
// The largest size_t, which can't be a module index since those stay below max_modules.
constexpr std::size_t none = static_cast<std::size_t>(-1);

// A module's position in the modules vector is its number throughout: the first half of a target,
// the index into module_tables, the template argument M and the value of sending_module and
// clicked_module.
struct ModuleFacts {
    std::string name;
    std::vector<std::string> gauges;
    std::set<std::uint32_t> code_events;   // declared in its folder's key_events
    std::set<std::uint32_t> area_events;   // the event ids of its mouse areas
};

std::vector<ModuleFacts> modules;
// Leads back from a name to the index in modules, for places that start from a host instance and
// know just its module's name.
std::map<std::string, std::size_t> module_index;
std::vector<std::pair<std::size_t, std::size_t>> targets;   // (module, gauge)
// Sorted, and filled once at the end of discovery. variables_seen may go on growing while inputs
// run, but picking from that set would make an input's meaning depend on the inputs before it.
std::vector<std::uint32_t> variable_ids;                      // what the gauges read at start
std::set<std::uint32_t> variables_seen;

// Ends the process through abort, which libFuzzer catches to report the crash and keep the input
// that led to it. Since it doesn't return, callers go on as if the condition they tested can't
// hold.
[[noreturn]] void finding(const std::string& what) {
    std::fprintf(stderr, "\nFINDING: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

// Splits at commas and drops empty items, so "a,,b," gives a and b.
std::vector<std::string> split_list(const std::string& text) {
    std::vector<std::string> items;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) items.push_back(item);
    return items;
}

// "65892  # what it does" a line; no file: the module's code sends none.
std::set<std::uint32_t> read_declared_events(const std::string& path) {
    std::set<std::uint32_t> events;
    std::ifstream file(path);
    std::string line;
    // The line number counts from 1 and serves the error message alone.
    for (int number = 1; std::getline(file, line); ++number) {
        // Without a '#', find gives npos and substr keeps the whole line; a line that is all
        // comment leaves no words to read.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            const auto id = host::parse_integer(word);
            if (!id || *id <= 0) finding(path + ":" + std::to_string(number) + ": bad key event '" + word + "'");
            events.insert(static_cast<std::uint32_t>(*id));
        }
    }
    return events;
}

// ---------------------------------------------------------------------------------------------
// Module data as loaded.

struct SavedSection {
    // Points into the module's live memory, which stays mapped because the module was opened with
    // RTLD_NODELETE.
    unsigned char* address;
    std::vector<unsigned char> bytes;
};
std::vector<SavedSection> saved_sections;

// Byte by byte and unchecked: the sections hold the sanitizer's redzones between globals. Not
// traced for coverage either: its loop, run before every input, took most of the fuzzer's time.
__attribute__((no_sanitize("address", "coverage"))) void copy_raw(volatile unsigned char* to,
                                                      const volatile unsigned char* from,
                                                      std::size_t size) {
    // The volatile accesses keep the compiler from turning this loop into a memcpy call, which the
    // address sanitizer would intercept and report for touching the redzones.
    for (std::size_t i = 0; i < size; ++i) to[i] = from[i];
}

// Has to run before any gauge of the module does, since whatever the sections hold now is what
// each input will start from. RTLD_NOW has the relocations done and the constructors run by the
// time dlopen returns, so the saved bytes already contain usable pointers.
void keep_loaded_and_save_data(const std::string& path) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr) finding("cannot open " + path + ": " + dlerror());
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) finding("no link map for " + path);
    // The section headers are not normally part of what the loader maps, so they are read from the
    // file on disk; the link map supplies just the load address.
    std::ifstream file(path, std::ios::binary);
    std::vector<char> image((std::istreambuf_iterator<char>(file)), {});
    Elf64_Ehdr header;
    std::memcpy(&header, image.data(), sizeof header);
    // Copies each header out instead of casting into the buffer, which gives no promise of
    // alignment for the ELF structs.
    auto section = [&](std::size_t i) {
        Elf64_Shdr s;
        std::memcpy(&s, image.data() + header.e_shoff + i * sizeof s, sizeof s);
        return s;
    };
    // The section that holds the section names; sh_name is an offset into it, where a
    // NUL-terminated name starts.
    const Elf64_Shdr names = section(header.e_shstrndx);
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr s = section(i);
        const std::string name = image.data() + names.sh_offset + s.sh_name;
        // Exact names: a section such as .data.rel.ro does not match and is left alone.
        if (name != ".data" && name != ".bss") continue;
        // sh_addr is relative to the load address: with l_addr 0x7f0000000000 and sh_addr 0x4000
        // the section lies at 0x7f0000004000. The contents are taken from memory, not from the
        // file image, because .bss has no bytes in the file and .data has been relocated since.
        SavedSection saved{reinterpret_cast<unsigned char*>(map->l_addr + s.sh_addr), std::vector<unsigned char>(s.sh_size)};
        copy_raw(saved.bytes.data(), saved.address, s.sh_size);
        saved_sections.push_back(std::move(saved));
    }
}

// Overwrites everything in these sections, including any pointer that load() changed there. That
// is why Run::reset calls load() for the modules again after this.
void restore_data() {
    for (const SavedSection& saved : saved_sections) copy_raw(saved.address, saved.bytes.data(), saved.bytes.size());
}

// ---------------------------------------------------------------------------------------------
// Each module gets its own copy of the host's table, whose entries note who calls and forward.

PanelHost host_table{};
// Together with clicked_module this tells check_key_event whom to hold responsible for an event.
// Both are none outside the calls they mark.
std::size_t sending_module = none;    // set while a module's send_key_event is forwarded
std::size_t clicked_module = none;    // set while the host dispatches a click

// A function pointer in the host's table carries no context, so there is one instance per module
// with its index compiled in. The previous sender is put back on return, so nested sends are
// attributed rightly: if module 3's event leads module 5 to send one, 5 is noted for the inner
// call and 3 again afterwards.
template <std::size_t M>
std::uint32_t GAUGE_CALL send_key_event_of(std::uint32_t event_id, std::uint32_t parameter) {
    const std::size_t saved = sending_module;
    sending_module = M;
    const std::uint32_t result = host_table.send_key_event(event_id, parameter);
    sending_module = saved;
    return result;
}

// Notes the variable's id before forwarding, which is how discovery learns what the modules' code
// reads. A null pointer is passed on without a note.
template <std::size_t M>
std::uint32_t GAUGE_CALL read_variable_of(ModuleVariable* variable) {
    if (variable != nullptr) variables_seen.insert(variable->variable_id);
    return host_table.read_variable(variable);
}

// Binding counts as reading: a variable that a module binds once may not pass through
// read_variable_of later.
template <std::size_t M>
std::uint32_t GAUGE_CALL bind_variable_of(ModuleVariable* variable) {
    if (variable != nullptr) variables_seen.insert(variable->variable_id);
    return host_table.bind_variable(variable);
}

std::array<PanelHost, max_modules> module_tables{};

// Expands to one group of assignments for each index, 0 to 31. Within a group the copy of
// host_table comes first; after the three replacements it would overwrite them. Entries without a
// replacement go straight to the host.
template <std::size_t... M>
void fill_tables(std::index_sequence<M...>) {
    ((module_tables[M] = host_table, module_tables[M].send_key_event = send_key_event_of<M>,
      module_tables[M].read_variable = read_variable_of<M>,
      module_tables[M].bind_variable = bind_variable_of<M>),
     ...);
}

// Has the host load the module, then points the module's import entry at its own table in
// module_tables. It can be called repeatedly: an entry that is already switched ends the loop. It
// must run again after restore_data and before gauge code whose calls are to be noted.
host::LoadedModule* load(host::PanelHostCore& panel, std::size_t module) {
    std::string error;
    host::LoadedModule* loaded = panel.load_module(modules[module].name, error);
    if (loaded == nullptr) finding("cannot load module " + modules[module].name + ": " + error);
    auto* entry = static_cast<ImportEntry*>(loaded->library->symbol("ImportTable"));
    // The import table ends at an entry whose service_id is 0.
    for (; entry->service_id != 0; ++entry) {
        if (entry->service_id != panel_services_id) continue;
        if (entry->table == &module_tables[module]) break;
        // The host's own table is taken from the first module that gets here and then serves as
        // the forwarding target for all of them. It must be copied before fill_tables, which
        // builds the modules' tables from it, and before the entry is overwritten below.
        if (host_table.send_key_event == nullptr) {
            host_table = *static_cast<PanelHost*>(entry->table);
            fill_tables(std::make_index_sequence<max_modules>{});
        }
        entry->table = &module_tables[module];
    }
    return loaded;
}

// Adds to the set, so calling it for a record and again for its instance does no harm. A null list
// adds nothing, the 4096 bound stops the walk if no end marker turns up, and areas with event id 0
// name no event.
void note_area_events(ModuleFacts& facts, const MouseArea* areas) {
    for (std::size_t i = 0; areas != nullptr && i < 4096 && areas[i].area_kind != mouse_list_end; ++i)
        if (areas[i].area_kind == mouse_area && areas[i].event_id != 0) facts.area_events.insert(areas[i].event_id);
}

// Collects the variables named in the elements' data, which need not show up as calls to
// read_variable_of or bind_variable_of. Id 0 means no source.
void note_sources(const host::GaugeInstance& instance) {
    for (const host::ElementState& state : instance.elements) {
        auto note = [](const ModuleVariable& source) {
            if (source.variable_id != 0) variables_seen.insert(source.variable_id);
        };
        // The kind tells which struct the element is the start of, so each cast is valid only
        // under its own case.
        switch (state.element->kind) {
            case kind_needle: note(reinterpret_cast<Needle*>(state.element)->source); break;
            case kind_icon: note(reinterpret_cast<Icon*>(state.element)->source); break;
            case kind_string: note(reinterpret_cast<TextString*>(state.element)->source); break;
            case kind_moving_image: {
                auto* moving = reinterpret_cast<MovingImage*>(state.element);
                note(moving->x_source);
                note(moving->y_source);
                break;
            }
            case kind_sprite: {
                auto* sprite = reinterpret_cast<Sprite*>(state.element);
                note(sprite->x_source);
                note(sprite->y_source);
                note(sprite->angle_source);
                break;
            }
            default: break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The checks.

void check_key_event(const host::PanelHostCore& panel, std::uint32_t event_id, std::uint32_t parameter) {
    (void)panel;
    const std::string event = std::to_string(event_id) + " (parameter " + std::to_string(parameter) + ")";
    if (sending_module != none) {
        const ModuleFacts& facts = modules[sending_module];
        if (facts.code_events.count(event_id) == 0 && facts.area_events.count(event_id) == 0)
            finding(facts.name + "'s code sent key event " + event +
                    ", which neither its mouse areas nor its key_events file declare");
    } else if (clicked_module != none) {
        const ModuleFacts& facts = modules[clicked_module];
        if (facts.area_events.count(event_id) == 0)
            finding("a click on " + facts.name + " sent key event " + event + ", which none of its areas names");
    } else {
        // Neither marker is set, so there is no module to attribute the event to.
        finding("key event " + event + " sent outside any module call or click");
    }
}

// The finiteness test is needed because infinity equals its own trunc. 3.0 and -0.0 pass; 3.5, NaN
// and infinity don't.
bool whole(double value) { return std::isfinite(value) && value == std::trunc(value); }

// Looks at the state the host keeps for each element after a pass, and stops the process at the
// first violation. Elements not marked evaluated are skipped.
void check_pass(const host::PanelHostCore& panel) {
    for (const auto& instance : panel.instances()) {
        const bool v700 = instance->version_700();
        for (const host::ElementState& state : instance->elements) {
            if (!state.evaluated) continue;
            // A lambda, so that the text is put together only when there is something to report;
            // this runs for each element after each pass.
            auto where = [&] {
                return "gauge " + instance->module->name + "!" + instance->record->name + " element #" +
                       std::to_string(state.number) + ": ";
            };
            switch (state.element->kind) {
                case kind_needle:
                    // The angle must lie in 0 up to but not including 360, while the unwrapped one
                    // may be any finite number. Finiteness is tested separately because NaN would
                    // slip through both range comparisons.
                    if (!std::isfinite(state.needle_unwrapped_deg) || !std::isfinite(state.needle_angle_deg) ||
                        state.needle_angle_deg < 0 || state.needle_angle_deg >= 360)
                        finding(where() + "needle angle " + std::to_string(state.needle_angle_deg) +
                                " (unwrapped " + std::to_string(state.needle_unwrapped_deg) + ")");
                    break;
                case kind_icon: {
                    const auto* icon = reinterpret_cast<const Icon*>(state.element);
                    // An icon fed straight from a variable is exempt, since the fuzzer sets
                    // variables to fractions, NaN and infinities. An element callback counts for
                    // version 700 instances alone.
                    const bool computed = icon->source_callback != nullptr || (v700 && icon->element_callback != nullptr);
                    if (computed && !whole(state.input))
                        finding(where() + "icon callback returned " + std::to_string(state.input) +
                                ", not a whole number");
                    break;
                }
                case kind_string: {
                    const auto* text = reinterpret_cast<const TextString*>(state.element);
                    const std::vector<char>& buffer = state.text_buffer;
                    // With char_count 8 the room is 9 bytes, indexes 0 to 8, and the terminator
                    // must be among them. The count is widened before the addition, so a count at
                    // its type's maximum does not wrap to 0.
                    const std::size_t room = std::size_t{text->char_count} + 1;
                    // Must come before the memchr below, which reads room bytes from the buffer.
                    if (buffer.size() < room) finding(where() + "text buffer smaller than char_count + 1");
                    if (std::memchr(buffer.data(), 0, room) == nullptr)
                        finding(where() + "text not NUL-terminated within char_count " +
                                std::to_string(text->char_count) + ": '" +
                                std::string(buffer.data(), room) + "'");
                    // Bytes from index room on are expected to be zero, so a nonzero one there
                    // counts as an overrun; for char_count 8 the first byte looked at is index 9.
                    for (std::size_t i = room; i < buffer.size(); ++i)
                        if (buffer[i] != 0)
                            finding(where() + "text written past its buffer of char_count " +
                                    std::to_string(text->char_count) + " + 1 bytes, at byte " + std::to_string(i));
                    break;
                }
                default:
                    break;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Values.

const double special_values[] = {
    std::numeric_limits<double>::quiet_NaN(),
    -std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 0.49999999999999994, 1e-300, -1e-300,
    std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
    std::numeric_limits<double>::min(), -std::numeric_limits<double>::min(),
    std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
    std::numeric_limits<double>::epsilon(),
    2147483647.0, 2147483648.0, -2147483648.0, -2147483649.0, 2147483647.5, -2147483648.5,
    4294967295.0, 4294967296.0, 9223372036854775807.0, -9223372036854775808.0, 1.8446744073709552e19,
    9007199254740993.0, 1e300, -1e300, 1e15, -1e15,
    89, 90, 91, 179, 180, 181, 269, 270, 271, 359, 359.9999, 360, 361, 720, -90, -180, -360,
    600, 1000, 65535, 65536, 100000,
};

// Mixes five sources: the edge cases above, any 64-bit pattern read as a double (so NaNs with odd
// payloads and denormals too), small whole numbers, moderate fractions, and the full finite range.
// Once the input is used up, the provider returns the low end of each range, which leads to case 0
// and the first special value.
double pick_value(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 4)) {
        case 0: return in.PickValueInArray(special_values);
        case 1: return std::bit_cast<double>(in.ConsumeIntegral<std::uint64_t>());
        case 2: return in.ConsumeIntegralInRange<std::int32_t>(-2000, 2000);
        case 3: return in.ConsumeFloatingPointInRange<double>(-1000, 1000);
        default: return in.ConsumeFloatingPoint<double>();
    }
}

// Two draws in four go to ids the gauges are known to read, as a random 32-bit id would hardly
// ever reach one. With no known ids, those draws fall through to the small range.
std::uint32_t pick_variable(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
        case 0:
        case 1:
            if (!variable_ids.empty())
                return variable_ids[in.ConsumeIntegralInRange<std::size_t>(0, variable_ids.size() - 1)];
            [[fallthrough]];
        case 2: return in.ConsumeIntegralInRange<std::uint32_t>(0, 1023);
        default: return in.ConsumeIntegral<std::uint32_t>();
    }
}

// ---------------------------------------------------------------------------------------------
// One run.

// One host for the whole process: loading a module once is what the host does too. Between
// inputs every instance is killed, every variable and failure that the input set is put back,
// and the pass count is made up to a whole simulated second, so each input starts alike.
struct Run {
    host::PanelHostCore panel{{FUZZ_GAUGE_DIR}};
    // Numbers the instance names. It doesn't go down when a gauge is killed, so a name isn't used
    // twice within one input: after g0 and g1, killing g0 still makes the next one g2.
    std::size_t created = 0;
    // Counts passes over the whole process, not per input. It must follow each update_pass call,
    // or the rounding up in reset goes out of step with the host.
    std::uint64_t passes = 0;
    // Ids 1 and 5 are in from the start, so reset zeroes them even if no input has touched them.
    // Unlike failures_set this set is not emptied, so an id once set is zeroed before each later
    // input.
    std::set<std::uint32_t> variables_set{1, 5};
    std::set<std::uint32_t> failures_set;

    // The order matters. Instances go first, so that the passes that follow run no gauges and no
    // live gauge has its module's data replaced beneath it. The data is restored next to last, and
    // load() comes last because the restore may have undone its table switch.
    void reset() {
        while (!panel.instances().empty()) panel.kill_instance(*panel.instances().back());
        // After 40 passes in total, 14 more bring the count to 54, the next multiple of 18. There
        // are no instances left to check, so this calls the host directly instead of update().
        for (; passes % 18 != 0; ++passes) panel.update_pass();
        for (std::uint32_t id : variables_set) panel.set_variable(id, 0);
        for (std::uint32_t key : failures_set) panel.set_failure(key, false);
        failures_set.clear();
        created = 0;
        restore_data();
        for (std::size_t m = 0; m < modules.size(); ++m) load(panel, m);
    }

    // Operations must set variables through here: a value given to the panel directly would not be
    // recorded and would leak into the next input.
    void set_variable(std::uint32_t id, double value) {
        variables_set.insert(id);
        panel.set_variable(id, value);
    }

    // Records the key even when the failure is switched off; clearing it once more in reset does
    // no harm.
    void set_failure(std::uint32_t key, bool active) {
        failures_set.insert(key);
        panel.set_failure(key, active);
    }

    // Returns null when there are no gauges; without that test, size() - 1 would wrap to the
    // largest size_t. The pointer is good until the instance is killed.
    host::GaugeInstance* pick_instance(FuzzedDataProvider& in) {
        const auto& all = panel.instances();
        if (all.empty()) return nullptr;
        return all[in.ConsumeIntegralInRange<std::size_t>(0, all.size() - 1)].get();
    }

    // Discovery creates every gauge once, whatever the cap: a gauge never created would have its
    // mouse areas' events taken for undeclared ones.
    void create(std::size_t target, bool within_cap = true) {
        if (within_cap && panel.instances().size() >= max_instances) return;
        const auto [module, gauge] = targets[target];
        // Comes before create_instance so that calls the module makes while its gauge is being
        // created already go through the noting functions.
        load(panel, module);
        std::string error;
        const std::string name = "g" + std::to_string(created++);
        if (panel.create_instance(name, modules[module].name, modules[module].gauges[gauge], error) == nullptr)
            finding("cannot create " + modules[module].name + "!" + modules[module].gauges[gauge] + ": " + error);
    }

    // The check follows each single pass, not the whole batch, so a bad state that the next pass
    // would replace is still caught. The parameter hides the member of the same name, hence
    // this->passes.
    void update(int passes) {
        for (int i = 0; i < passes; ++i) {
            panel.update_pass();
            ++this->passes;
            check_pass(panel);
        }
    }

    // Picks a point in one of three ways, from most to least likely to hit something. With no
    // gauge, or no area for the first way, nothing is clicked.
    void click(FuzzedDataProvider& in) {
        host::GaugeInstance* instance = pick_instance(in);
        if (instance == nullptr) return;
        std::int32_t x, y;
        const MouseArea* areas = instance->mouse.areas;
        switch (in.ConsumeIntegralInRange<int>(0, 2)) {
            case 0: {   // at or next to a corner of one of its areas
                std::vector<const MouseArea*> boxes;
                for (std::size_t i = 0; areas != nullptr && i < 4096 && areas[i].area_kind != mouse_list_end; ++i)
                    if (areas[i].area_kind == mouse_area) boxes.push_back(&areas[i]);
                if (boxes.empty()) return;
                const PixelBox& box = boxes[in.ConsumeIntegralInRange<std::size_t>(0, boxes.size() - 1)]->box;
                // Lands within a pixel of an edge or of the middle: for x 10 and width 20 it gives
                // 29 to 31 or 19 to 21, so both sides of the area's limit are tried.
                x = box.x + in.ConsumeIntegralInRange<std::int32_t>(-1, 1) +
                    (in.ConsumeBool() ? box.width : box.width / 2);
                y = box.y + in.ConsumeIntegralInRange<std::int32_t>(-1, 1) +
                    (in.ConsumeBool() ? box.height : box.height / 2);
                break;
            }
            case 1: {   // anywhere on or just off its background
                const host::Bitmap* face = instance->background_bitmap();
                // A gauge without a background is treated as 100 by 100 pixels. The ranges below
                // reach two pixels past each side: for a width of 100, x runs from -2 to 101.
                const std::int32_t w = face ? face->width_px() : 100, h = face ? face->height_px() : 100;
                x = in.ConsumeIntegralInRange<std::int32_t>(-2, w + 1);
                y = in.ConsumeIntegralInRange<std::int32_t>(-2, h + 1);
                break;
            }
            default:
                x = in.ConsumeIntegral<std::int32_t>();
                y = in.ConsumeIntegral<std::int32_t>();
                break;
        }
        // Half the clicks have no repeats; the others are held for 1 to 40.
        const std::uint32_t repeats = in.ConsumeBool() ? 0 : in.ConsumeIntegralInRange<std::uint32_t>(1, 40);
        // Set just around the click, so that an event sent later, during an update, is not blamed
        // on this module's areas.
        clicked_module = module_index.at(instance->module->name);
        panel.click(*instance, x, y, repeats);
        clicked_module = none;
    }

    // Reads the input as a sequence of operations until the bytes or the operation limit run out.
    // Variable changes take two of the eight codes and so come up twice as often as the others.
    void operate(FuzzedDataProvider& in) {
        for (std::size_t op = 0; op < max_operations && in.remaining_bytes() > 0; ++op) {
            switch (in.ConsumeIntegralInRange<int>(0, 7)) {
                case 0: create(in.ConsumeIntegralInRange<std::size_t>(0, targets.size() - 1)); break;
                case 1:
                    if (host::GaugeInstance* instance = pick_instance(in)) panel.kill_instance(*instance);
                    break;
                case 2:
                case 3: set_variable(pick_variable(in), pick_value(in)); break;
                case 4: update(in.ConsumeBool() ? 1 : in.ConsumeIntegralInRange<int>(1, 40)); break;
                case 5: click(in); break;
                case 6:
                    // Half the codes are from 0 to 20, which goes past the 0 to 15 tried in
                    // discovery; the others are any 32-bit value.
                    if (host::GaugeInstance* instance = pick_instance(in))
                        panel.call_service(*instance, in.ConsumeBool() ? in.ConsumeIntegralInRange<std::uint32_t>(0, 20)
                                                                       : in.ConsumeIntegral<std::uint32_t>());
                    break;
                default: {
                    const std::uint32_t key = in.ConsumeBool() ? in.ConsumeIntegralInRange<std::uint32_t>(0, 31)
                                                               : in.ConsumeIntegral<std::uint32_t>();
                    set_failure(key, in.ConsumeBool());
                    break;
                }
            }
        }
        // One more pass, so the effects of the last operations are evaluated and checked even if
        // the input didn't end with an update.
        update(1);
    }
};

// A pointer, so the host is built in discover(), after the modules' data has been saved, and not
// during static initialization. It is never deleted.
Run* run = nullptr;

// Every gauge once: what the modules read and which events their areas send.
void discover() {
    run = new Run;
    for (std::size_t m = 0; m < modules.size(); ++m) {
        host::LoadedModule* loaded = load(run->panel, m);
        for (GaugeRecord* record : loaded->gauges) {
            // Tested before the name is turned into a std::string, which must not be built from a
            // null pointer.
            if (record->name == nullptr) finding("module " + modules[m].name + " has a gauge without a name");
            modules[m].gauges.push_back(record->name);
            targets.emplace_back(m, modules[m].gauges.size() - 1);
            // The record is read as having mouse areas only for version 700; areas held by the
            // instances are added below, once the gauges exist.
            if (record->version == gauge_version_700) note_area_events(modules[m], record->mouse_areas);
        }
        if (loaded->gauges.empty()) finding("module " + modules[m].name + " has no gauges");
    }
    for (std::size_t t = 0; t < targets.size(); ++t) run->create(t, false);
    run->update(3);
    for (const auto& instance : run->panel.instances()) {
        note_area_events(modules[module_index.at(instance->module->name)], instance->mouse.areas);
        note_sources(*instance);
        // Service calls can make a module read variables that plain updates don't, so they run
        // between two rounds of updates and before variable_ids is filled.
        for (std::uint32_t service = 0; service <= 15; ++service) run->panel.call_service(*instance, service);
    }
    run->update(3);
    variable_ids.assign(variables_seen.begin(), variables_seen.end());
    // Installed last, because until here area_events is incomplete and a legitimate event could be
    // reported. The state that discovery leaves behind is cleared by the reset before the first
    // input.
    run->panel.key_event_listener = [](std::uint32_t id, std::uint32_t parameter) {
        check_key_event(run->panel, id, parameter);
    };
}

}  // namespace

// Runs once before the first input. Saving each module's data has to come before discover(), which
// is where the host loads the modules and gauge code starts to run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    for (const std::string& name : split_list(FUZZ_MODULES)) {
        if (modules.size() == max_modules) finding("more than " + std::to_string(max_modules) + " modules");
        module_index[name] = modules.size();
        // The two empty sets of braces stand for gauges and area_events, which discover() fills
        // in.
        modules.push_back({name, {}, read_declared_events(std::string(FUZZ_MODULE_SOURCE_DIR) + "/" + name + "/key_events"), {}});
        keep_loaded_and_save_data(std::string(FUZZ_GAUGE_DIR) + "/" + name + ".so");
    }
    discover();
    if (std::getenv("FUZZ_GAUGES_VERBOSE") != nullptr) {
        for (const ModuleFacts& facts : modules) {
            std::fprintf(stderr, "module %s:", facts.name.c_str());
            for (const std::string& gauge : facts.gauges) std::fprintf(stderr, " %s", gauge.c_str());
            std::fprintf(stderr, "; area events %zu, declared events %zu\n", facts.area_events.size(),
                         facts.code_events.size());
        }
        std::fprintf(stderr, "variables read at start: %zu\n", variable_ids.size());
    }
    return 0;
}

// The reset is at the start, not the end, so the first input is also freed of what discovery did.
// A violation aborts the process from within, so returning means the input passed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    run->reset();
    run->operate(in);
    return 0;
}
