#include "Scenes/Probes/WidgetGallery.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Engine/Frame/Application.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/Tweens.h"
#include "Engine/Widgets/UIButton.h"
#include "Engine/Widgets/UICamera.h"
#include "Engine/Widgets/UIDragDropItem.h"
#include "Engine/Widgets/UIFloatingText.h"
#include "Engine/Widgets/UIFollowTarget.h"
#include "Engine/Widgets/UIGrid.h"
#include "Engine/Widgets/UIInput.h"
#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/UIPanel.h"
#include "Engine/Widgets/UIPopupList.h"
#include "Engine/Widgets/UIProgressBar.h"
#include "Engine/Widgets/UIRoot.h"
#include "Engine/Widgets/UIScrollView.h"
#include "Engine/Widgets/UISprite.h"

namespace Scenes
{

namespace
{
using namespace Engine;

constexpr int UI_LAYER = 5;
constexpr int WORLD_LAYER = 0;

const Color INK{0.93F, 0.95F, 1.0F, 1.0F};
const Color MUTED{0.62F, 0.68F, 0.8F, 1.0F};
const Color CARD{0.17F, 0.2F, 0.29F, 1.0F};
const Color ACCENT{0.27F, 0.62F, 0.98F, 1.0F};
const Color GOOD{0.3F, 0.78F, 0.45F, 1.0F};
const Color WARM{0.98F, 0.66F, 0.25F, 1.0F};

/// A white shape with soft edges, drawn on the processor: rounded squares for
/// sliced frames, a disc for knobs.
std::shared_ptr<Sprite> MakeShape(Renderer& renderer, int size, float radius, float border, const char* name)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * static_cast<size_t>(size));
    const float half = static_cast<float>(size) * 0.5F;
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            // Distance outside a rounded square of the given corner radius.
            const float px = std::abs(static_cast<float>(x) + 0.5F - half) - (half - radius);
            const float py = std::abs(static_cast<float>(y) + 0.5F - half) - (half - radius);
            const float outside = std::hypot(std::max(px, 0.0F), std::max(py, 0.0F)) - radius;
            const float coverage = std::clamp(0.5F - outside, 0.0F, 1.0F);
            pixels[static_cast<size_t>(y * size + x)] =
                PackRgba({255, 255, 255, static_cast<uint8_t>(coverage * 255.0F + 0.5F)});
        }
    }
    auto sprite = Sprite::Whole(renderer.CreateTexture(size, size, pixels, name), 1.0F);
    sprite->border = glm::vec4(border);
    return sprite;
}

std::shared_ptr<Texture> MakeAvatar(Renderer& renderer)
{
    constexpr int SIZE = 64;
    std::vector<uint32_t> pixels(SIZE * SIZE);
    for (int y = 0; y < SIZE; ++y)
    {
        for (int x = 0; x < SIZE; ++x)
        {
            const bool light = ((x / 8) + (y / 8)) % 2 == 0;
            const auto r = static_cast<uint8_t>(80 + x * 2);
            const auto g = static_cast<uint8_t>(light ? 200 : 120);
            const auto b = static_cast<uint8_t>(230 - y * 2);
            pixels[static_cast<size_t>(y * SIZE + x)] = PackRgba({r, g, b, 255});
        }
    }
    return renderer.CreateTexture(SIZE, SIZE, pixels, "avatar");
}

struct Skin
{
    std::shared_ptr<Sprite> frame;
    std::shared_ptr<Sprite> pill;
    std::shared_ptr<Sprite> disc;
};

class Gallery
{
public:
    Gallery(Application& app, SceneObject& root, Skin skin) : m_app(app), m_root(root), m_skin(std::move(skin)) {}

    SceneObject& Object(const char* name, glm::vec2 position, SceneObject* parent = nullptr)
    {
        SceneObject& object = (parent != nullptr ? *parent : m_root).CreateChild(name);
        object.GetTransform().SetLocalPosition({position, 0.0F});
        return object;
    }

    UISprite& Frame(SceneObject& object, glm::vec2 size, const Color& color, int depth = 0,
                    const std::shared_ptr<Sprite>& sprite = nullptr)
    {
        UISprite& frame = object.AddComponent<UISprite>();
        frame.sprite = sprite != nullptr ? sprite : m_skin.frame;
        frame.type = UISprite::SpriteType::Sliced;
        frame.color = color;
        frame.SetDepth(depth);
        frame.SetDimensions(size.x, size.y);
        return frame;
    }

    UILabel& Text(SceneObject& object, const std::string& text, int fontSize, glm::vec2 size, int depth = 1,
                  TextAlignment alignment = TextAlignment::Center)
    {
        UILabel& label = object.AddComponent<UILabel>();
        label.SetText(text);
        label.SetFontSize(fontSize);
        label.SetDimensions(size.x, size.y);
        label.SetAlignment(alignment);
        label.SetDepth(depth);
        label.color = INK;
        return label;
    }

    UILabel& Caption(const char* name, const std::string& text, glm::vec2 position, float width,
                     SceneObject* parent = nullptr)
    {
        SceneObject& object = Object(name, position, parent);
        UILabel& label = Text(object, text, 17, {width, 24}, 1, TextAlignment::Left);
        label.color = MUTED;
        label.SetMaxLineCount(1);
        return label;
    }

    UIButton& Button(const char* name, const std::string& text, glm::vec2 position, glm::vec2 size, const Color& color,
                     SceneObject* parent = nullptr)
    {
        SceneObject& object = Object(name, position, parent);
        Frame(object, size, color, 2);
        SceneObject& caption = Object("Label", {0, 0}, &object);
        UILabel& label = Text(caption, text, 22, size - glm::vec2(16, 8), 3);
        label.SetBold(true);
        label.SetMaxLineCount(1);
        return object.AddComponent<UIButton>();
    }

    Application& m_app;
    SceneObject& m_root;
    Skin m_skin;
};

void BuildWorld(Application& app, Gallery& ui)
{
    Scene& scene = app.Scenes().ActiveScene();
    SceneObject& cameraObject = scene.CreateObject("World Camera");
    cameraObject.GetTransform().SetLocalPosition({0.0F, 0.0F, 10.0F});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.orthographicSize = 4.8F;
    camera.cullingMask = 1U << WORLD_LAYER;
    camera.backgroundColor = {0.09F, 0.1F, 0.15F, 1.0F};

    // A walker crossing the strip at the bottom, with a name tag over it.
    SceneObject& walker = scene.CreateObject("Walker");
    walker.GetTransform().SetLocalPosition({-2.0F, -4.45F, 0.0F});
    SpriteRenderer& body = walker.AddComponent<SpriteRenderer>();
    body.sprite = std::make_shared<Sprite>(*ui.m_skin.disc);
    body.sprite->pixelsPerUnit = 213.0F;
    body.color = GOOD;
    TweenPosition& walk = walker.AddComponent<TweenPosition>();
    walk.from = {-0.9F, -4.45F, 0.0F};
    walk.to = {1.5F, -4.45F, 0.0F};
    walk.duration = 4.0F;
    walk.style = UITweener::Style::PingPong;
    walk.method = UITweener::Method::EaseInOut;

    SceneObject& tag = ui.Object("Name Tag", {0, 0});
    // Its own panel keeps the tag above the page it passes over.
    tag.AddComponent<UIPanel>().SetDepth(5);
    UIFollowTarget& follow = tag.AddComponent<UIFollowTarget>();
    follow.target = walker.GetHandle();
    follow.gameCamera = camera.HandleAs<Camera>();
    follow.offset = {0.0F, 0.45F, 0.0F};
    SceneObject& plate = ui.Object("Plate", {0, 0}, &tag);
    ui.Frame(plate, {96, 30}, {0.0F, 0.0F, 0.0F, 0.55F}, 0, ui.m_skin.pill);
    SceneObject& name = ui.Object("Name", {0, 0}, &tag);
    ui.Text(name, "Slime", 17, {90, 26});
}

} // namespace

void BuildWidgetGallery(Application& app)
{
    Renderer& renderer = app.GetRenderer();
    Skin skin{MakeShape(renderer, 48, 12.0F, 16.0F, "frame"), MakeShape(renderer, 48, 23.5F, 23.0F, "pill"),
              MakeShape(renderer, 128, 63.5F, 0.0F, "disc")};

    Scene& scene = app.Scenes().ActiveScene();
    SceneObject& root = scene.CreateObject("UI Root");
    root.SetLayer(UI_LAYER);
    root.AddComponent<UIRoot>();
    root.AddComponent<UIPanel>();
    SceneObject& cameraObject = root.CreateChild("UI Camera");
    cameraObject.GetTransform().SetLocalPosition({0.0F, 0.0F, 100.0F});
    UICamera& uiCamera = cameraObject.AddComponent<UICamera>();
    uiCamera.GetCamera().cullingMask = 1U << UI_LAYER;
    uiCamera.GetCamera().eventMask = 1U << UI_LAYER;
    uiCamera.GetCamera().depth = 1.0F;

    Gallery ui(app, root, skin);
    BuildWorld(app, ui);

    // The page: a card over the whole screen but the walker's strip.
    SceneObject& page = ui.Object("Page", {0, 33});
    UISprite& card = ui.Frame(page, {524, 878}, CARD, 0);
    (void)card;

    SceneObject& title = ui.Object("Title", {0, 438});
    UILabel& heading = ui.Text(title, "[b]Widget[/b] [46a0ff]Gallery[-]", 38, {500, 50});
    heading.SetMaxLineCount(1);
    TweenScale& pulse = title.AddComponent<TweenScale>();
    pulse.from = glm::vec3(1.0F);
    pulse.to = glm::vec3(1.04F);
    pulse.duration = 1.2F;
    pulse.style = UITweener::Style::PingPong;
    pulse.method = UITweener::Method::EaseInOut;

    // Buttons and floating text.
    ui.Caption("Buttons Caption", "Buttons", {-250, 398}, 200).pivot = {0.0F, 0.5F};
    UIButton& play = ui.Button("Play", "Collect", {-120, 356}, {210, 56}, GOOD);
    UIButton& locked = ui.Button("Locked", "Locked", {120, 356}, {210, 56}, ACCENT);
    locked.SetIsEnabled(false);
    SceneObject& rewards = ui.Object("Rewards", {-120, 390});
    UIFloatingText& floating = rewards.AddComponent<UIFloatingText>();
    int collected = 0;
    play.onClick.AddListener(
        [&floating, collected](const Core::Value&) mutable
        {
            collected += 10;
            floating.Add("+" + std::to_string(collected) + " gold", WARM, 0.6F);
        });

    // Labels: markup and wrapping, shrinking, typing.
    ui.Caption("Labels Caption", "Labels", {-250, 312}, 200).pivot = {0.0F, 0.5F};
    SceneObject& wrapped = ui.Object("Wrapped", {0, 272});
    UILabel& paragraph = ui.Text(wrapped,
                                 "[ff7070]Red[-], [70e890]green[-] and [b]bold[/b] words wrap inside the box, "
                                 "in UTF-8: café, naïve, Ωμέγα.",
                                 20, {480, 56}, 1, TextAlignment::Left);
    paragraph.SetOverflow(UILabel::Overflow::ClampContent);
    SceneObject& shrunk = ui.Object("Shrunk", {0, 232});
    UILabel& shrink = ui.Text(shrunk, "A very long caption that shrinks until it fits on one single line", 22,
                              {480, 26}, 1, TextAlignment::Left);
    shrink.SetMaxLineCount(1);
    shrink.color = WARM;
    SceneObject& typed = ui.Object("Typed", {0, 200});
    UILabel& typing = ui.Text(typed, "Typed out one letter at a time...", 20, {480, 26}, 1, TextAlignment::Left);
    typing.color = MUTED;
    UITypewriter& typewriter = typed.AddComponent<UITypewriter>();
    typewriter.charactersPerSecond = 14.0F;

    // A progress bar and a dial that follow a slider.
    ui.Caption("Bars Caption", "Progress and slider", {-250, 164}, 300).pivot = {0.0F, 0.5F};
    SceneObject& bar = ui.Object("Progress", {-50, 130});
    ui.Frame(bar, {380, 26}, {0.08F, 0.09F, 0.13F, 1.0F}, 1, skin.pill);
    SceneObject& fill = ui.Object("Fill", {0, 0}, &bar);
    // The fill is a sliced pill that the bar widens, so its round ends keep their shape.
    UISprite& fillSprite = ui.Frame(fill, {380, 26}, ACCENT, 2, skin.pill);
    UIProgressBar& progress = bar.AddComponent<UIProgressBar>();
    progress.foregroundWidget = fillSprite.HandleAs<UIWidget>();
    SceneObject& dial = ui.Object("Dial", {200, 112});
    ui.Frame(dial, {64, 64}, {0.08F, 0.09F, 0.13F, 1.0F}, 1, skin.disc);
    SceneObject& dialFill = ui.Object("Dial Fill", {0, 0}, &dial);
    UISprite& dialSprite = ui.Frame(dialFill, {64, 64}, WARM, 2, skin.disc);
    dialSprite.type = UISprite::SpriteType::Filled;
    dialSprite.fillDirection = UISprite::FillDirection::Radial360;

    SceneObject& sliderObject = ui.Object("Slider", {-50, 92});
    ui.Frame(sliderObject, {380, 12}, {0.08F, 0.09F, 0.13F, 1.0F}, 1, skin.pill);
    SceneObject& knob = ui.Object("Knob", {0, 0}, &sliderObject);
    ui.Frame(knob, {30, 30}, INK, 3, skin.disc);
    UISlider& slider = sliderObject.AddComponent<UISlider>();
    slider.thumb = knob.GetHandle();
    UICollider::Ensure(sliderObject).fitWidget = false;
    UICollider::Ensure(sliderObject).size = {400.0F, 40.0F};
    slider.onChange.AddListener(
        [&progress, &dialSprite](const Core::Value& value)
        {
            const float amount = Core::ConvertValue<float>(value).value;
            progress.SetValue(amount);
            dialSprite.SetFillAmount(amount);
        });
    slider.SetValue(0.65F);

    // Toggles: a check box and a group of radio buttons.
    ui.Caption("Toggles Caption", "Toggles", {-250, 58}, 200).pivot = {0.0F, 0.5F};
    auto toggle = [&](const char* name, const std::string& text, glm::vec2 position, int group, bool on)
    {
        SceneObject& object = ui.Object(name, position);
        UISprite& box = ui.Frame(object, {34, 34}, {0.08F, 0.09F, 0.13F, 1.0F}, 1, group > 0 ? skin.disc : skin.frame);
        SceneObject& mark = ui.Object("Mark", {0, 0}, &object);
        UISprite& dot = ui.Frame(mark, {20, 20}, group > 0 ? ACCENT : GOOD, 2, group > 0 ? skin.disc : skin.frame);
        SceneObject& caption = ui.Object("Caption", {62, 0}, &object);
        ui.Text(caption, text, 20, {84, 30}, 1, TextAlignment::Left).SetMaxLineCount(1);
        UIToggle& result = object.AddComponent<UIToggle>();
        result.activeSprite = dot.HandleAs<UIWidget>();
        result.group = group;
        result.startsActive = on;
        UICollider& collider = UICollider::Ensure(object);
        collider.fitWidget = false;
        collider.size = {130.0F, 36.0F};
        collider.center = {46.0F, 0.0F};
        (void)box;
        return &result;
    };
    toggle("Sound", "Sound", {-225, 22}, 0, true);
    toggle("Easy", "Easy", {-95, 22}, 1, false);
    toggle("Normal", "Normal", {25, 22}, 1, true);
    toggle("Hard", "Hard", {150, 22}, 1, false);

    // A text field and a drop-down list.
    ui.Caption("Fields Caption", "Text field and list", {-250, -18}, 300).pivot = {0.0F, 0.5F};
    SceneObject& field = ui.Object("Name Field", {-85, -54});
    ui.Frame(field, {310, 48}, {0.08F, 0.09F, 0.13F, 1.0F}, 1);
    SceneObject& fieldText = ui.Object("Text", {0, 0}, &field);
    UILabel& fieldLabel = ui.Text(fieldText, "", 21, {290, 40}, 2, TextAlignment::Left);
    fieldLabel.SetMaxLineCount(1);
    UIInput& input = field.AddComponent<UIInput>();
    input.defaultText = "Your name";
    input.characterLimit = 16;
    input.validation = UIInput::Validation::Name;

    SceneObject& popupObject = ui.Object("Language", {165, -54});
    ui.Frame(popupObject, {170, 48}, ACCENT, 1);
    SceneObject& popupText = ui.Object("Text", {-10, 0}, &popupObject);
    ui.Text(popupText, "", 21, {130, 40}, 2).SetMaxLineCount(1);
    SceneObject& arrow = ui.Object("Arrow", {66, 0}, &popupObject);
    ui.Text(arrow, "▾", 22, {24, 40}, 2);
    UIPopupList& popup = popupObject.AddComponent<UIPopupList>();
    popup.items = {"English", "Français", "Deutsch", "Español"};
    popup.background = skin.frame;
    popup.backgroundColor = {0.93F, 0.95F, 1.0F, 1.0F};
    popup.highlightColor = {0.75F, 0.85F, 1.0F, 1.0F};

    // A clipped scroll view of tiles in a grid.
    ui.Caption("Scroll Caption", "Scroll view with a grid", {-250, -94}, 300).pivot = {0.0F, 0.5F};
    SceneObject& viewFrame = ui.Object("View Frame", {0, -196});
    ui.Frame(viewFrame, {492, 188}, {0.08F, 0.09F, 0.13F, 1.0F}, 1);
    SceneObject& view = ui.Object("Scroll View", {0, -196});
    UIPanel& viewPanel = view.AddComponent<UIPanel>();
    viewPanel.SetDepth(1);
    viewPanel.clipping = UIPanel::Clipping::Clip;
    viewPanel.clipRegion = {0.0F, 0.0F, 480.0F, 176.0F};
    UIScrollView& scroll = view.AddComponent<UIScrollView>();
    SceneObject& grid = ui.Object("Grid", {-180, 46}, &view);
    UIGrid& layout = grid.AddComponent<UIGrid>();
    layout.cellWidth = 120.0F;
    layout.cellHeight = 92.0F;
    layout.maxPerLine = 4;
    const Color tints[4] = {ACCENT, GOOD, WARM, {0.8F, 0.45F, 0.95F, 1.0F}};
    for (int i = 0; i < 16; ++i)
    {
        SceneObject& tile = ui.Object("Tile", {0, 0}, &grid);
        ui.Frame(tile, {108, 80}, tints[i % 4], 1);
        SceneObject& number = ui.Object("Number", {0, 0}, &tile);
        UILabel& text = ui.Text(number, "Item " + std::to_string(i + 1), 20, {100, 30}, 2);
        text.color = {0.05F, 0.06F, 0.1F, 1.0F};
        text.SetBold(true);
        tile.AddComponent<UIDragScrollView>();
        UIButton& tap = tile.AddComponent<UIButton>();
        tap.onClick.AddListener([&floating, i](const Core::Value&)
                                { floating.Add("Item " + std::to_string(i + 1), INK, 0.4F); });
    }
    (void)scroll;

    // Drag and drop between a bag and the equipped slots.
    ui.Caption("Drag Caption", "Drag and drop", {-250, -300}, 300).pivot = {0.0F, 0.5F};
    auto area = [&](const char* name, const std::string& title, float x)
    {
        SceneObject& object = ui.Object(name, {x, -358});
        ui.Frame(object, {236, 90}, {0.08F, 0.09F, 0.13F, 1.0F}, 1);
        UICollider::Ensure(object);
        UIDragDropContainer& container = object.AddComponent<UIDragDropContainer>();
        SceneObject& heading = ui.Object("Heading", {0, 33}, &object);
        UILabel& label = ui.Text(heading, title, 13, {220, 16}, 2);
        label.color = MUTED;
        SceneObject& slots = ui.Object("Slots", {-80, -8}, &object);
        UIGrid& slotGrid = slots.AddComponent<UIGrid>();
        slotGrid.cellWidth = 78.0F;
        slotGrid.cellHeight = 60.0F;
        container.reparentTarget = slots.GetHandle();
        return &slots;
    };
    SceneObject* bag = area("Bag", "BAG", -125);
    area("Equipped", "EQUIPPED", 125);
    const char* gems[3] = {"Ruby", "Jade", "Opal"};
    const Color gemTints[3] = {{0.95F, 0.35F, 0.4F, 1.0F}, GOOD, {0.85F, 0.85F, 0.95F, 1.0F}};
    for (int i = 0; i < 3; ++i)
    {
        SceneObject& gem = ui.Object(gems[i], {0, 0}, bag);
        ui.Frame(gem, {68, 52}, gemTints[i], 3, skin.pill);
        SceneObject& text = ui.Object("Name", {0, 0}, &gem);
        UILabel& label = ui.Text(text, gems[i], 17, {64, 24}, 4);
        label.color = {0.05F, 0.06F, 0.1F, 1.0F};
        label.SetBold(true);
        gem.AddComponent<UIDragDropItem>();
    }

    // A small table of totals, and a texture.
    SceneObject& totals = ui.Object("Totals", {-246, -410});
    UITable& table = totals.AddComponent<UITable>();
    table.columns = 2;
    table.padding = {6.0F, 1.0F};
    const char* cells[6] = {"Gold", "1,250", "Gems", "42", "Keys", "3"};
    for (int i = 0; i < 6; ++i)
    {
        SceneObject& cell = ui.Object("Cell", {0, 0}, &totals);
        UILabel& label = ui.Text(cell, cells[i], 15, {60, 18}, 2, TextAlignment::Left);
        label.SetOverflow(UILabel::Overflow::ResizeFreely);
        label.color = i % 2 == 0 ? MUTED : INK;
    }
    SceneObject& avatar = ui.Object("Avatar", {218, -420});
    UITexture& picture = avatar.AddComponent<UITexture>();
    picture.texture = MakeAvatar(renderer);
    picture.SetDimensions(56.0F, 56.0F);
    picture.SetDepth(2);
    TweenAlpha& glow = avatar.AddComponent<TweenAlpha>();
    glow.from = 1.0F;
    glow.to = 0.45F;
    glow.duration = 1.5F;
    glow.style = UITweener::Style::PingPong;
    (void)uiCamera;
}

} // namespace Scenes
