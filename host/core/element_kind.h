// Element kinds: each kind (static image, needle, string, icon, moving image, sprite) is one
// description, in host/core/kinds/, of how the host installs, evaluates, shows and draws it.
// The failure actions are applied here, the same way for every kind.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bitmap.h"
#include "framework/gauge.h"
#include "framework/needle_angle.h"

namespace host {

struct ElementKindDescription;

// What evaluating an element reads of the host: host variables, each read noted against the
// instance being served (what a live panel offers controls for).
class VariableReader {
public:
    virtual double variable(std::uint32_t id) const = 0;
    virtual void note_variable_read(std::uint32_t id) const = 0;

protected:
    ~VariableReader() = default;
};

// One element of one instance: its bitmaps and what the last pass evaluated.
struct ElementState {
    gauge::DrawElement* element = nullptr;
    const ElementKindDescription* description = nullptr;
    int number = 0;                            // 1 at the background, depth-first
    int depth = 0;

    const Bitmap* image = nullptr;             // face, needle, moving image, sprite texture
    std::vector<const Bitmap*> icon_images;    // image k of an icon
    const Bitmap* window = nullptr;            // moving image and sprite
    gauge::NeedleScale scale;

    bool evaluated = false;
    std::uint32_t failure_action = 0;          // the action applying now; 0 none
    double input = 0;                          // needle and icon
    double needle_unwrapped_deg = 0;
    double needle_angle_deg = 0;               // image +x axis, clockwise from up, [0, 360)
    std::int32_t icon_index = 0;               // -1 hidden
    double x = 0, y = 0, angle = 0;            // moving image inputs; sprite inputs times scales
    std::string text;                          // as the module wrote it (code page 1251)
    std::vector<char> text_buffer;

    const Bitmap* icon_image() const;          // the icon image drawn now, or null
};

// What installing an element needs of the host.
struct InstallContext {
    bool version_700 = false;
    // The module's bitmap by resource id, loaded once per instance; null if it has none (the
    // host then reports the missing resource).
    std::function<const Bitmap*(std::uint32_t resource_id)> load;
};

// What evaluating an element needs of the host.
struct EvaluateContext {
    const VariableReader& variables;
    bool version_700 = false;
};

// The values an element's inputs took in one pass, before the kind keeps them. "Input to
// zero" sets the numbers to 0; a string's text is no number and stays as written.
struct ElementInputs {
    std::array<double, 3> values{};            // needle, icon: [0]; moving image: x, y; sprite: x, y, angle
    std::optional<std::string> text;           // string: what its callback wrote
};

// An input's value this pass: its variable written into its record, then its callback's result
// (the version-700 element callback when the gauge has one), else the variable's value.
double read_input(const EvaluateContext& context, gauge::ModuleVariable& source,
                  gauge::SourceCallback source_callback, gauge::ElementCallback element_callback,
                  gauge::DrawElement* element);

// Maps a point of the gauge's background to the point of an image drawn there; pixel (x, y)
// spans [x, x + 1).
struct PixelTransform {
    double xx = 1, xy = 0, x0 = 0;
    double yx = 0, yy = 1, y0 = 0;
};

// An image shows only under the drawn (non-black) pixels of its window, placed at `at`.
struct ImageWindow {
    const Bitmap* bitmap = nullptr;
    gauge::PixelPoint at{};
};

enum class ImageEdges { clear, repeat };

// What a kind draws with, in the gauge's background pixels. host/render implements it.
class Canvas {
public:
    // `image` unscaled with its top left corner at `at`.
    virtual void place(const Bitmap& image, bool black_transparent, gauge::PixelPoint at) = 0;
    // `image` through `to_image`, cut to `window` if there is one. Beyond its edges the image is
    // clear, or repeats (then only the window bounds it).
    virtual void transformed(const Bitmap& image, bool black_transparent, const PixelTransform& to_image,
                             const ImageWindow* window, ImageEdges edges) = 0;
    // A string's text (code page 1251) in its box.
    virtual void text(const gauge::TextString& element, const std::string& text) = 0;

protected:
    ~Canvas() = default;
};

using ShowFields = std::vector<std::pair<std::string, std::string>>;

// One element kind. A null entry does nothing.
struct ElementKindDescription {
    std::uint32_t kind;                        // gauge::ElementKind
    const char* name;                          // as `show` prints it
    // Loads the element's bitmaps and fills the host-owned fields it uses.
    void (*install)(ElementState& state, const InstallContext& context);
    // Reads the inputs: variables and callbacks run on every pass, whatever the failure.
    void (*read_inputs)(ElementState& state, const EvaluateContext& context, ElementInputs& inputs);
    // Keeps what the inputs make of the element (angle, index, position, text).
    void (*keep_inputs)(ElementState& state, ElementInputs& inputs);
    // The fields `show` prints after the kind, in order.
    void (*show)(const ElementState& state, ShowFields& fields);
    void (*draw)(const ElementState& state, Canvas& canvas);
    // Gives back what install lent the module (kill).
    void (*release)(ElementState& state);
};

// The description of a kind code; codes no kind has get one that only shows its resource.
const ElementKindDescription& element_kind(std::uint32_t kind);

// One pass over one element with the failure action that applies now: 1 keeps the last
// values (from the second pass on: the first has none to keep), 2 sets the inputs to 0.
void evaluate_element(ElementState& state, const EvaluateContext& context, std::uint32_t failure_action);
// Action 3: not drawn.
void draw_element(const ElementState& state, Canvas& canvas);
// The kind, its fields, and "failed" while an action applies.
ShowFields element_fields(const ElementState& state);

bool black_transparent(const gauge::DrawElement& element);

}  // namespace host
