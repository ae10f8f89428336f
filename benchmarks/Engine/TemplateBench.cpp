// What making a screen-sized template costs: 100 objects, each with a component of several fields, a
// reference and a bound call. The goal is under a millisecond.

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "Engine/Scene/SceneManager.h"
#include "Engine/Templates/Cloning.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Templates/TemplateLibrary.h"

namespace
{

class Widget final : public Engine::Component
{
    QUARRIN_COMPONENT(Widget)

public:
    float alpha = 1.0F;
    int depth = 0;
    Core::RecordText text;
    Engine::Color color;
    glm::vec2 size{100.0F, 30.0F};
    Engine::Handle<Widget> next;
    Engine::CallList onClick;

    void SetAlpha(float value) { alpha = value; }
};

// The names given here are the ones the XML of HundredObjects uses: the fields as attributes or,
// for onClick, as a child element, and SetAlpha as the operation of its Call. A name changed in
// one place must change in the other.
QUARRIN_DEFINE_COMPONENT(Widget, "Bench.Widget", Engine::Component,
                         QUARRIN_FIELDS(Field<&Widget::alpha>("alpha", 0), Field<&Widget::depth>("depth", 0),
                                        Field<&Widget::text>("text", 0), Field<&Widget::color>("color", 0),
                                        Field<&Widget::size>("size", 0), Field<&Widget::next>("next", 0),
                                        Field<&Widget::onClick>("onClick", 0)),
                         QUARRIN_OPERATIONS(Operation<&Widget::SetAlpha>("SetAlpha")))

/// A root with 9 rows of 10 objects below a row object each: 100 objects.
std::string HundredObjects()
{
    std::string xml = "<Object name=\"Screen\" layer=\"5\">\n  <Widget depth=\"1\" text=\"Screen\"/>\n";
    // One root, 9 rows and 9 times 10 cells give 1 + 9 + 90 = 100 objects, the number
    // BM_InstantiateHundredObjectTemplate checks. Changing either loop bound means changing that
    // check too.
    for (int row = 0; row < 9; ++row)
    {
        // Rows are spaced 40 apart in y, so row 2 stands at 80, and the widget of each row refers
        // to the first cell of that row.
        xml += fmt::format(
            "  <Object name=\"Row{}\" position=\"0 {} 0\">\n    <Widget depth=\"2\" next=\"#Row{}/Cell0\"/>\n", row,
            row * 40, row);
        for (int cell = 0; cell < 10; ++cell)
        {
            // The cells of a row refer to each other in a ring. In row 2, cell 9 stands at x 450
            // and its next is "#Row2/Cell0", as (9 + 1) % 10 is 0. Each cell's click calls
            // SetAlpha on the widget of its row, so references point both sideways and up the
            // tree.
            xml +=
                fmt::format("    <Object name=\"Cell{}\" position=\"{} 0 0\">\n"
                            "      <Widget alpha=\"0.5\" depth=\"3\" text=\"Cell {}\" color=\"#80FF80\" size=\"40 20\""
                            " next=\"#Row{}/Cell{}\">\n"
                            "        <onClick><Call target=\"#Row{}:Widget\" operation=\"SetAlpha\" "
                            "argument=\"event\"/></onClick>\n"
                            "      </Widget>\n    </Object>\n",
                            cell, cell * 50, cell, row, (cell + 1) % 10, row);
        }
        xml += "  </Object>\n";
    }
    return xml + "</Object>\n";
}

// Holds what the three benchmarks share: a scene manager and a library that has already read the
// template. It is built before the timed loop, so reading the XML does not count towards
// instantiating or cloning.
struct Setup
{
    Setup()
    {
        static constexpr Engine::ComponentTypeGetter TYPES[] = {&Widget::StaticComponentType};
        // Widget is registered before the template is fetched, as the text consists of objects
        // that carry Widget elements.
        registry.Add(TYPES);
        library.AddSource("screen", HundredObjects());
        definition = library.Get("screen");
    }

    Engine::SceneManager manager;
    Engine::ComponentRegistry registry;
    // Built with the registry, so it has to stay declared after it: members are constructed in
    // order of declaration and destroyed in reverse.
    Engine::TemplateLibrary library{registry};
    std::shared_ptr<const Engine::TemplateDefinition> definition;
};

void BM_InstantiateHundredObjectTemplate(benchmark::State& state)
{
    Setup setup;
    // Stops with an error instead of reporting a time for a template of another size, which could
    // not be compared with the goal.
    if (setup.definition->ObjectCount() != 100)
    {
        state.SkipWithError("the template does not hold 100 objects");
        return;
    }
    for (auto _ : state)
    {
        Engine::SceneObject& made = setup.definition->Instantiate(setup.manager.ActiveScene());
        benchmark::DoNotOptimize(&made);
        // Only the making is timed. Each copy is destroyed and the end-of-frame work run before
        // the clock resumes, so every iteration starts with the same number of live objects.
        state.PauseTiming();
        setup.manager.Destroy(made);
        setup.manager.RunEndOfFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateHundredObjectTemplate)->Unit(benchmark::kMicrosecond);

void BM_CloneHundredObjects(benchmark::State& state)
{
    Setup setup;
    // Made once and kept alive for the whole loop. Only the clones are destroyed, so each
    // iteration copies the same 100 live objects.
    Engine::SceneObject& source = setup.definition->Instantiate(setup.manager.ActiveScene());
    for (auto _ : state)
    {
        Engine::SceneObject& made = Engine::CloneObject(source, nullptr, setup.registry);
        benchmark::DoNotOptimize(&made);
        state.PauseTiming();
        setup.manager.Destroy(made);
        setup.manager.RunEndOfFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CloneHundredObjects)->Unit(benchmark::kMicrosecond);

void BM_ReadHundredObjectTemplate(benchmark::State& state)
{
    Setup setup;
    const std::string text = HundredObjects();
    for (auto _ : state)
    {
        // Read is given the text itself in each iteration, so this times turning XML into a
        // template. Building the text happens before the loop, and no objects are made in a scene.
        benchmark::DoNotOptimize(setup.library.Read(text, "screen"));
    }
}
BENCHMARK(BM_ReadHundredObjectTemplate)->Unit(benchmark::kMicrosecond);

} // namespace
