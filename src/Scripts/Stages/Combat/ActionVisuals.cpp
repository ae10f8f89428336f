/*
 * Gathers what one action needs into a shared record, which the later steps read instead of the
 * fight's context. Control passes from `PlayTimeSensitiveVisuals` to `ShowAction`, `AttackStep`,
 * `HitTest` and `OnHitStep`, with a projectile's flight between attack and blow if the aesthetic
 * names one. Stage, entities and bones may vanish during a delay, so steps hold handles and look
 * them up again when they run; a missing one ends the step. `ShowAction` must store the bones
 * before the attack is registered, as the attack may run at once.
 */
#include <cmath>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Text/Format.h"
#include "Engine/Frame/PresentationRandom.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/Tweens.h"
#include "EngineLib/Assets/IndirectAsset.h"
#include "EngineLib/Audio/AudioData.h"
#include "EngineLib/Audio/AudioManager.h"
#include "EngineLib/Coroutines/Coroutines.h"
#include "EngineLib/Presentation/GameColorDefinition.h"
#include "EngineLib/Stages/FXManager.h"
#include "Scripts/Screens/Combat/CombatHUDScreen.h"
#include "Scripts/Stages/Combat/ActionTimings.h"
#include "Scripts/Stages/Combat/CombatStage.h"
#include "Scripts/Stages/Combat/CombatStageSupport.h"
#include "SharedLib/Combat/Combatants.h"

// The visuals of one action: the run, the attack, the projectile, the blow and its number, timed on the
// worker and shown on the main thread.

namespace Scripts
{

namespace Keys = Core::Data::Consts;

namespace
{
/// The x of a random point inside the unit sphere: near the middle more often than near the edges.
float XInsideUnitSphere()
{
    // Draws points in the cube around the sphere until one falls inside: (0.9, 0.9, 0) has a
    // squared length of 1.62 and is drawn again, (0.5, 0.5, 0.5) has 0.75 and returns 0.5. About
    // half the draws pass, so the loop ends after two rounds on average.
    while (true)
    {
        const float x = Engine::PresentationRandom::Range(-1.0F, 1.0F);
        const float y = Engine::PresentationRandom::Range(-1.0F, 1.0F);
        const float z = Engine::PresentationRandom::Range(-1.0F, 1.0F);
        if (x * x + y * y + z * z <= 1.0F)
        {
            return x;
        }
    }
}
} // namespace

/// One action being shown; lives until its last delayed step has run.
struct ActionRecord
{
    Core::EntityPtr target;
    Core::EntityPtr source;
    AestheticDictionary aesthetic;
    ActionTimings timings;
    bool critical = false;
    double damageAmount = 0.0;
    std::int32_t repeatIndex = 0;
    // Both bones stay empty until `ShowAction` finds them on the main thread; they are handles
    // because the entity may go while a projectile or effect is loading.
    Engine::Handle<Engine::SceneObject> sourceBone;
    Engine::Handle<Engine::SceneObject> targetBone;
};

// Runs on the worker: it fills the record, posts the showing to the main thread and returns the
// seconds by which the next action is staggered. It does not wait for the visuals; the worker is
// held only through the wait registered with `m_pacing`.
float CombatStage::PlayTimeSensitiveVisuals(const Core::EntityPtr& target, const Core::EntityPtr& source,
                                            const AestheticDictionary& aesthetic, Core::ContextContainer& context)
{
    // The copy is made before anything waits: the event's context is the fight's and changes as it goes on.
    auto record = std::make_shared<ActionRecord>();
    record->target = target;
    record->source = source;
    record->aesthetic = aesthetic;
    // Absent keys mean a plain action: not critical, no damage, first repeat. With a damage of 0
    // `HitTest` later shows no blow.
    record->critical = NumberAt<bool>(context, Keys::Critical).value_or(false);
    record->damageAmount = NumberAt<double>(context, Keys::Value).value_or(0.0);
    record->repeatIndex = NumberAt<std::int32_t>(context, Core::GetID("RepeatIndex")).value_or(0);
    const std::string sourceName = Quarrin::Simulation::Combatants::AestheticName(*source);
    // The same context serves as the copy to read and the one to update, so a batched action with
    // a delay changes "TotalDelays" for the actions after it.
    record->timings = ActionTimings::Compute(aesthetic, GetAesthetic(sourceName), sourceName, context, context);

    const Engine::Handle<CombatStage> self = HandleAs<CombatStage>();
    const auto show = [self, record]
    {
        if (CombatStage* stage = self.Get())
        {
            stage->ShowAction(record);
        }
    };
    // Behind a previous animation the showing starts that much later. The delay itself is begun on
    // the main thread, because `After` starts a routine on the stage.
    if (record->timings.hasPreviousAnimTime)
    {
        RunOnMainThread(
            [self, record, show]
            {
                if (CombatStage* stage = self.Get())
                {
                    stage->After(record->timings.previousAnimTime, show);
                }
            });
    }
    else
    {
        RunOnMainThread(show);
    }
    // A batched action returns no stagger and registers no wait of its own; its length only goes
    // to the batch time in `m_pacing`.
    if (record->timings.batch)
    {
        m_pacing.RaiseBatchTime(record->timings.result);
        return 0.0F;
    }
    // Parts are cut to whole milliseconds, so a total below one millisecond is 0 and registers
    // nothing.
    if (record->timings.totalSimWait >= 1)
    {
        m_pacing.RegisterWait(record->timings.totalSimWait);
    }
    return record->timings.result;
}

// Without a delay the step runs inside this call, before `After` returns. Callers must therefore
// have ready whatever the step reads; otherwise it runs later in a routine of this stage.
void CombatStage::After(float seconds, std::function<void()> step)
{
    if (seconds <= 0.0F)
    {
        step();
        return;
    }
    StartRoutine(EngineLib::Coroutines::DelayAfterTime(seconds, std::move(step)));
}

// Places the parts on one time line counted from this call. With a run of 0.3, a delay of 0.2 and
// an animation of 0.5 seconds, the animation starts at 0.5, the run back at 1.0, and the source is
// home at 1.3.
void CombatStage::ShowAction(std::shared_ptr<ActionRecord> record)
{
    EntityHandler* target = GetEntityController(record->target->instanceId);
    EntityHandler* source = GetEntityController(record->source->instanceId);
    // Without both handlers nothing of the action is shown, though the wait worked out on the
    // worker stands.
    if (target == nullptr)
    {
        Core::Debug::LogWarning("Missing TargetHandler");
        return;
    }
    if (source == nullptr)
    {
        Core::Debug::LogWarning("Missing SourceHandler");
        return;
    }
    const AestheticDictionary& aesthetic = record->aesthetic;
    const ActionTimings& timings = record->timings;
    if (AestheticCache::GetBool(aesthetic, "flipFacing"))
    {
        if (Engine::SpriteRenderer* sprite = target->spriteRenderer())
        {
            // Turns the sprite from its present side, so a second such action turns it back.
            sprite->SetFlipX(!sprite->flipX);
        }
    }
    // A source already on the move starts no second run, which would otherwise take a point midway
    // as its start.
    if (timings.movingAttack && timings.movingTime > 0.0F && !source->isMoving())
    {
        source->SetIsMoving(true);
        // The run ends beside the middle of the arena, a little to one side or the other.
        const glm::vec3 start = source->worldPosition();
        const float x = XInsideUnitSphere();
        // Only x changes; y and z are kept from the start, so the source runs straight across at
        // its own height and depth.
        Engine::TweenPosition& run =
            Engine::TweenPosition::Begin(source->Object(), timings.movingTime, glm::vec3(x, start.y, start.z), true);
        run.ignoreTimeScale = false;
    }
    const Engine::Handle<EntityHandler> sourceHandle = source->HandleAs<EntityHandler>();
    if (timings.movingReturn && timings.movingTime > 0.0F)
    {
        After(timings.movingTime + timings.animTime + timings.forcedDelay,
              [this, sourceHandle, moving = timings.movingTime]
              {
                  EntityHandler* runner = sourceHandle.Get();
                  auto* run = runner != nullptr ? runner->Object().GetComponent<Engine::TweenPosition>() : nullptr;
                  // No tween means that the source is gone or never ran, so there is nothing to
                  // play back.
                  if (run == nullptr)
                  {
                      return;
                  }
                  // Reversing the same tween leads back to the point where the run began, so the
                  // start need not be stored. The source counts as moving until the way back has
                  // taken its full time.
                  run->PlayReverse();
                  After(moving,
                        [sourceHandle]
                        {
                            if (EntityHandler* back = sourceHandle.Get())
                            {
                                back->SetIsMoving(false);
                            }
                        });
              });
    }
    // The bones must be in the record before the attack is registered below: without
    // "syncWithAnimation" the attack step runs within that call, and a projectile would find no
    // bones to fly between.
    record->sourceBone = source->GetBone(AestheticCache::GetString(aesthetic, "vfxSourceBone")).GetHandle();
    record->targetBone = target->GetBone(AestheticCache::GetString(aesthetic, "vfxTargetBone")).GetHandle();

    const Engine::Handle<CombatStage> self = HandleAs<CombatStage>();
    const auto attack = [self, record]
    {
        if (CombatStage* stage = self.Get())
        {
            stage->AttackStep(record);
        }
    };
    RegisterVisualEvent(*source, aesthetic, "Attack", attack);
    const std::string animBool = AestheticCache::GetString(aesthetic, "animBool");
    // A required time missing from the source's aesthetic was read as 0, so such an action plays
    // no attack animation even though it names one.
    if (timings.animTime > 0.0F && !animBool.empty())
    {
        float animSpeed = 0.0F;
        const bool hasSpeed = AestheticCache::TryGetFloat(aesthetic, "animSpeed", animSpeed);
        After(timings.movingTime + timings.forcedDelay,
              [this, sourceHandle, animBool, hasSpeed, animSpeed, animTime = timings.animTime,
               moving = timings.movingTime, delay = timings.forcedDelay]
              {
                  EntityHandler* attacker = sourceHandle.Get();
                  Engine::Animator* animator = attacker != nullptr ? attacker->animator() : nullptr;
                  if (animator == nullptr)
                  {
                      return;
                  }
                  // The flag tells an absent "animSpeed" from one set to 0; when absent, the
                  // animator keeps its speed.
                  if (hasSpeed)
                  {
                      const float before = animator->speed;
                      animator->speed = animSpeed;
                      After(moving + delay + animTime,
                            [sourceHandle, before]
                            {
                                EntityHandler* restored = sourceHandle.Get();
                                if (Engine::Animator* again = restored != nullptr ? restored->animator() : nullptr)
                                {
                                    again->speed = before;
                                }
                            });
                  }
                  animator->SetBool(animBool, true);
              });
    }
}

// Reached straight from `AttackStep` when there is no projectile, or at the end of the flight. It
// looks the target up again, as the entity may have left the stage since the action began.
void CombatStage::HitTest(std::shared_ptr<ActionRecord> record)
{
    // A blow under half a point is shown as no blow, as the number would read 0.
    const float rounded = std::nearbyint(static_cast<float>(record->damageAmount) + 0.01F);
    // The added 0.01 lifts exact halves off the tie, which `nearbyint` would by default round to
    // the even number: 0.5 becomes 0.51 and rounds to 1, while 0.4 becomes 0.41 and rounds to 0.
    if (rounded == 0.0F)
    {
        return;
    }
    EntityHandler* target = GetEntityController(record->target->instanceId);
    if (target == nullptr)
    {
        return;
    }
    const Engine::Handle<CombatStage> self = HandleAs<CombatStage>();
    const auto onHit = [self, record] { static_cast<void>(OnHitStep(self, record)); };
    // The blow is tied to the target's animation, where the attack was tied to the source's. It is
    // registered before the damage flag is set, so an event of the animation started by that flag
    // finds its handler.
    RegisterVisualEvent(*target, record->aesthetic, "OnHit", onHit);
    EntityHandler* source = GetEntityController(record->source->instanceId);
    // An entity that hits itself plays no hit animation. A source that has left the stage is null
    // here and differs from the target, which then still reacts.
    if (source != target && AestheticCache::GetBool(record->aesthetic, "PlayHitAnimation"))
    {
        if (Engine::Animator* animator = target->animator())
        {
            animator->SetBool(record->critical ? "critDamage" : "damage", true);
        }
    }
}

// Plays the attack's sound, then either strikes at once or sends a projectile that strikes on
// landing.
void CombatStage::AttackStep(std::shared_ptr<ActionRecord> record)
{
    const AestheticDictionary& aesthetic = record->aesthetic;
    if (AestheticCache::Has(aesthetic, "onAttackSFX"))
    {
        static_cast<void>(PlaySound(aesthetic, "onAttackSFX"));
    }
    const std::string projectile = AestheticCache::GetString(aesthetic, "vfxProjectile");
    if (projectile.empty())
    {
        HitTest(record);
        return;
    }
    float repeatDelay = 0.0F;
    float stagger = 0.0F;
    // Repeats of one action leave one after another: with a "repeatDelay" of 0.25 the first goes
    // at once, the second after 0.25 and the third, index 2, after 0.5 seconds.
    if (record->repeatIndex > 0 && AestheticCache::TryGetFloat(aesthetic, "repeatDelay", repeatDelay))
    {
        stagger = repeatDelay * static_cast<float>(record->repeatIndex);
    }
    const Engine::Handle<CombatStage> self = HandleAs<CombatStage>();
    After(stagger,
          [self, record, projectile]
          {
              CombatStage* stage = self.Get();
              auto effects = Optional<EngineLib::IFXManager>();
              if (stage == nullptr || effects == nullptr)
              {
                  return;
              }
              Core::Task<Engine::Handle<Engine::SceneObject>> request = effects->RequestVFXInstance(projectile, true);
              // The rest waits for the effect to be loaded and is then posted to the main thread,
              // where scene objects may be touched. The request is captured so that its result can
              // be read there.
              request.OnEnded(
                  [self, record, request]
                  {
                      Core::MainThreadContext::Post(
                          [self, record, request]
                          {
                              CombatStage* shown = self.Get();
                              // A failed request is treated as a missing instance, so its result
                              // is not asked for.
                              Engine::SceneObject* instance =
                                  request.IsCompletedSuccessfully() ? request.Get().Get() : nullptr;
                              Engine::SceneObject* from = record->sourceBone.Get();
                              Engine::SceneObject* to = record->targetBone.Get();
                              if (shown == nullptr || !shown->Running())
                              {
                                  return;
                              }
                              // No projectile, no blow: a missing effect shows nothing.
                              if (instance == nullptr || from == nullptr || to == nullptr)
                              {
                                  return;
                              }
                              instance->SetActive(true);
                              auto* effect = instance->GetComponent<EngineLib::VFXObject>();
                              auto* flight = instance->GetComponent<EngineLib::VFXProjectile>();
                              // Put on the source bone once: following the bone would hold it there in flight.
                              if (effect != nullptr)
                              {
                                  effect->SetTarget(*from);
                              }
                              if (flight != nullptr)
                              {
                                  // The time is fixed by the aesthetic's speed and not by the real
                                  // distance: a speed of 6 over the assumed distance of 3 gives
                                  // 0.5 seconds, however far apart the bones are.
                                  flight->Fire(*from, *to, record->timings.vfxProjectileTime);
                              }
                              const Engine::Handle<EngineLib::VFXObject> effectHandle =
                                  effect != nullptr ? effect->HandleAs<EngineLib::VFXObject>()
                                                    : Engine::Handle<EngineLib::VFXObject>{};
                              // The landing is a timer of the same length as the flight, not a
                              // collision, so the two must use the same time.
                              shown->After(record->timings.vfxProjectileTime,
                                           [self, record, effectHandle]
                                           {
                                               CombatStage* landed = self.Get();
                                               if (landed == nullptr)
                                               {
                                                   return;
                                               }
                                               landed->HitTest(record);
                                               if (EngineLib::VFXObject* flying = effectHandle.Get())
                                               {
                                                   flying->Recycle();
                                               }
                                               // Plays whatever `HitTest` decided, so a projectile
                                               // that does no damage still shows its effect on the
                                               // target.
                                               static_cast<void>(
                                                   landed->PlayVFX(record->targetBone, record->aesthetic));
                                           });
                          });
                  });
          });
}

// Takes a handle and a shared record instead of relying on a live stage, because it is suspended
// while the effect loads and nobody awaits it.
Core::Task<> CombatStage::OnHitStep(Engine::Handle<CombatStage> self, std::shared_ptr<ActionRecord> record)
{
    CombatStage* stage = self.Get();
    if (stage == nullptr)
    {
        co_return;
    }
    // The blow's sound and number come once its effect is out.
    co_await stage->PlayVFX(record->targetBone, record->aesthetic);
    // The stage may have been destroyed during the wait, so the earlier pointer must not be used
    // again.
    stage = self.Get();
    if (stage == nullptr)
    {
        co_return;
    }
    const AestheticDictionary& aesthetic = record->aesthetic;
    // A critical blow without a sound of its own falls back to the ordinary hit sound.
    if (record->critical && AestheticCache::Has(aesthetic, "onCriticalHitSFX"))
    {
        static_cast<void>(PlaySound(aesthetic, "onCriticalHitSFX"));
    }
    else if (AestheticCache::Has(aesthetic, "onHitSFX"))
    {
        static_cast<void>(PlaySound(aesthetic, "onHitSFX"));
    }
    EntityHandler* target = stage->GetEntityController(record->target->instanceId);
    if (target == nullptr)
    {
        co_return;
    }
    // The length gates more than the text: with 0 or no "kickerLength", the damage, the health
    // share and the leader's health are not written here either.
    if (AestheticCache::GetFloat(aesthetic, "kickerLength") > 0.0F)
    {
        try
        {
            // A fixed text takes the place of the number, and "damageTaken" then keeps its earlier
            // value.
            if (AestheticCache::Has(aesthetic, "kickerText"))
            {
                stage->ShowFloatingText(*target, AestheticCache::GetString(aesthetic, "kickerText"), aesthetic,
                                        record->critical);
            }
            else if (std::nearbyint(static_cast<float>(record->damageAmount) + 0.01F) != 0.0F)
            {
                stage->ShowFloatingText(*target, Core::FormatValue(Core::Value(record->damageAmount), "0"), aesthetic,
                                        record->critical);
                if (EngineLib::ModelContext* context = target->modelContext())
                {
                    context->SetValue("damageTaken", Core::Value(record->damageAmount));
                }
            }
            std::int64_t maximum = 0;
            // The maximum must be above zero before it divides. The share is a fraction, not a
            // percentage: 30 of 120 gives 0.25. Health is read from the entity at this moment, not
            // from the record.
            if (EngineLib::ModelContext* context = target->modelContext();
                context != nullptr && record->target->TryGetStat("Health", maximum) && maximum > 0)
            {
                context->SetValue("HealthPercent", Core::Value(static_cast<float>(record->target->health /
                                                                                  static_cast<double>(maximum))));
            }
            stage->SetLeaderHealthContext(record->target->EquippedBy());
        }
        catch (const std::exception& error)
        {
            // An error in the texts or bars is only logged, so the check for death below still
            // runs.
            Core::Debug::LogException(error);
        }
    }
    if (record->target->health <= 0.0)
    {
        target->SetIsDead(true);
    }
}

// With "syncWithAnimation" the handler is left with the entity under the event's name; otherwise
// it runs before this method returns, so whatever it reads must be set by then.
void CombatStage::RegisterVisualEvent(EntityHandler& entityHandler, const AestheticDictionary& aestheticData,
                                      const std::string& eventName, std::function<void()> eventHandler)
{
    if (AestheticCache::GetBool(aestheticData, "syncWithAnimation"))
    {
        entityHandler.RegisterVisualEvent(eventName, std::move(eventHandler));
        return;
    }
    eventHandler();
}

// The aesthetic and the key are taken by value, since the coroutine may go on after the caller's
// own variables are gone.
Core::Task<> CombatStage::PlaySound(AestheticDictionary aesthetic, std::string key)
{
    auto audio = Optional<EngineLib::IAudioManager>();
    if (audio == nullptr || aesthetic == nullptr)
    {
        co_return;
    }
    const auto found = aesthetic->find(key);
    if (found == aesthetic->end())
    {
        co_return;
    }
    // A look names its sound by a reference to the item; a name alone is an item of the sound library.
    if (auto item = found->second.GetObject<EngineLib::IndirectAudioItemDefinition>())
    {
        const auto loaded = std::dynamic_pointer_cast<EngineLib::AudioItemDefinition>(co_await item->LoadAsync());
        if (loaded != nullptr && loaded->clip != nullptr)
        {
            audio->PlaySFX(loaded->clip);
        }
        // An item that loads without a clip, or as another type, stays silent; the lookup by name
        // is not tried for it.
        co_return;
    }
    co_await audio->PlayAudioItem(AestheticCache::GetString(aesthetic, key));
}

void CombatStage::ShowFloatingText(EntityHandler& target, const std::string& text, const AestheticDictionary& aesthetic,
                                   bool critical)
{
    Engine::UIFloatingText* floating = target.hudText();
    if (floating == nullptr)
    {
        return;
    }
    const float seconds = AestheticCache::GetFloat(aesthetic, "kickerLength");
    // A critical blow looks only at "colorCritical"; if that is empty the text is white, even when
    // "color" is set.
    const std::string colourId = AestheticCache::GetString(aesthetic, critical ? "colorCritical" : "color");
    const Engine::Handle<Engine::UIFloatingText> handle = floating->HandleAs<Engine::UIFloatingText>();
    if (colourId.empty())
    {
        floating->Add(text, Engine::Color{1.0F, 1.0F, 1.0F, 1.0F}, seconds);
        return;
    }
    // The text appears only once the colour table has loaded, so its wording, colour name and
    // duration are captured by value.
    Core::Task<std::shared_ptr<EngineLib::GameColorDefinition>> colours = EngineLib::GameColorDefinition::Load();
    colours.OnEnded(
        [handle, colours, text, colourId, seconds]
        {
            Core::MainThreadContext::Post(
                [handle, colours, text, colourId, seconds]
                {
                    Engine::UIFloatingText* shown = handle.Get();
                    if (shown == nullptr)
                    {
                        return;
                    }
                    // If the table fails to load, the text is shown in white rather than lost.
                    const auto table = colours.IsCompletedSuccessfully() ? colours.Get() : nullptr;
                    shown->Add(text,
                               table != nullptr ? table->GetTintForColorID(colourId)
                                                : Engine::Color{1.0F, 1.0F, 1.0F, 1.0F},
                               seconds);
                });
        });
}

// Gives back the effect once it is attached to the bone, or an empty handle if the name, the
// effects manager, the instance, the bone or its `VFXObject` is missing. Callers may await it to
// follow the effect, or drop the task.
Core::Task<Engine::Handle<EngineLib::VFXObject>> CombatStage::PlayVFX(Engine::Handle<Engine::SceneObject> bone,
                                                                      AestheticDictionary aesthetic)
{
    const std::string name = AestheticCache::GetString(aesthetic, "vfx");
    auto effects = Optional<EngineLib::IFXManager>();
    if (name.empty() || effects == nullptr)
    {
        co_return Engine::Handle<EngineLib::VFXObject>{};
    }
    const Engine::Handle<Engine::SceneObject> instanceHandle = co_await effects->RequestVFXInstance(name, true);
    Engine::SceneObject* instance = instanceHandle.Get();
    // The bone is looked up only after the wait, as its entity may have been removed while the
    // effect loaded.
    Engine::SceneObject* target = bone.Get();
    if (instance == nullptr || target == nullptr)
    {
        co_return Engine::Handle<EngineLib::VFXObject>{};
    }
    auto* effect = instance->GetComponent<EngineLib::VFXObject>();
    if (effect == nullptr)
    {
        co_return Engine::Handle<EngineLib::VFXObject>{};
    }
    if (AestheticCache::GetBool(aesthetic, "vfxParent"))
    {
        instance->SetParent(target);
    }
    instance->SetActive(true);
    effect->AttachToTarget(*target);
    co_return effect->HandleAs<EngineLib::VFXObject>();
}

} // namespace Scripts
