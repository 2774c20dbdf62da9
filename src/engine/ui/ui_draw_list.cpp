// The UI draw list for the renderer.
#include "engine/ui/ui_draw_list.h"

#include <algorithm>
#include <tuple>

#include "engine/camera/camera.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_events.h"
#include "engine/world.h"

namespace engine {

// Builds a flat, sorted snapshot of the UI. Layout runs first so that the corners are current;
// then each root canvas's graphics are copied into items, each paired with a sort key. Sorting by
// that key gives the drawing order, and the keys are dropped from the result.
std::vector<UiDrawItem> collectUiDrawList(World& world) {
    world.system<UiEvents>().layout();
    struct Keyed {
        // Compared left to right: world space (0) before overlay (1), then sorting order, the root
        // canvas's creation order, and depth within the canvas. An overlay graphic of order -5
        // still comes after a world-space one of order 10.
        std::tuple<int, int, std::uint64_t, int> key;
        UiDrawItem item;
    };
    std::vector<Keyed> keyed;
    for (Canvas* root : world.findObjectsOfType<Canvas>()) {
        if (!root->isRootCanvas()) continue;
        const bool overlay = root->renderMode == RenderMode::ScreenSpaceOverlay;
        Camera* camera = overlay ? nullptr : root->eventCamera();
        for (const CanvasGraphic& cg : canvasGraphics(*root)) {
            const Graphic& g = *cg.graphic;
            const RectTransform* rect = g.rectTransform();
            if (!rect) continue;
            UiDrawItem d;
            d.graphic = cg.graphic;
            d.canvas = root;
            d.overlay = overlay;
            d.camera = camera;
            d.sortingOrder = cg.sortingOrder;
            d.depth = cg.depth;
            d.corners = rect->worldCorners();
            // Starting both ends at a real corner and growing over all four gives the right box
            // for a rotated rectangle too. For a world-space canvas these are world x and y, not
            // pixels.
            glm::vec2 lo{d.corners[0]}, hi{d.corners[0]};
            for (const auto& c : d.corners) {
                lo = glm::min(lo, glm::vec2(c));
                hi = glm::max(hi, glm::vec2(c));
            }
            d.screenMin = lo;
            d.screenSize = hi - lo;
            // On an overlay at scale 1.5, text of size 40 is 60 pixels.
            d.pixelsPerUnit = rect->transform().lossyScale().y;
            d.kind = g.kind();
            d.color = g.drawColor();
            if (const auto* image = dynamic_cast<const Image*>(&g)) {
                d.sprite = image->sprite;
                const Button* b = g.tintingButton();
                // The disabled sprite replaces the image's own only when the button is not
                // interactable and names one; otherwise the image's sprite stays.
                if (b && !b->interactable && !b->disabledSprite.empty())
                    d.sprite = b->disabledSprite;
                d.imageType = image->type;
                d.fillMethod = image->fillMethod;
                d.fillAmount = image->fillAmount;
                d.preserveAspect = image->preserveAspect;
            } else if (const auto* text = dynamic_cast<const Text*>(&g)) {
                d.text = text->text;
                d.fontSize = text->fontSize;
                d.alignment = text->alignment;
                d.bold = text->bold;
            }
            keyed.push_back({{overlay ? 1 : 0, cg.sortingOrder, root->creationOrder(), cg.depth},
                             std::move(d)});
        }
    }
    // Being stable, the sort leaves items with equal keys in the order they were collected.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    std::vector<UiDrawItem> out;
    out.reserve(keyed.size());
    for (auto& k : keyed) out.push_back(std::move(k.item));
    return out;
}

}  // namespace engine
