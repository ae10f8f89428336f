#pragma once
/// What a rule does with its context before its action runs: where its
/// origin, source and target come from, its tags as flags, and its value,
/// scaled by a stat and possibly critical. The server rolls the same critical
/// draw, so the order of reads and the single draw are binding.
///
/// Entities are the objects a context holds; their stats are read through
/// Core::IStatSource. A missing entity gives null and, where said, an error
/// line; a missing stat or generator never fails a value.

#include <memory>

#include "CoreLib/Context/ContextContainer.h"
#include "TypeModel/Definitions/RuleDefinition.h"

namespace Core::Data::RuleValues
{

/// The rule's number: 1 without a value; the value itself without a scale key; else scaled towards the
/// origin's (or source's) stat and, with a critical rule and a generator under "Random", rolled once for a
/// critical hit, which sets `Critical` in the context.
double GetValue(const RuleDefinition& rule, Core::ContextContainer& context);

/// Fills the rule's child context: Source and Origin, Target, one true flag per tag, and Value when the
/// rule has one (which may roll the critical draw).
void PopulateContext(const RuleDefinition& rule, Core::ContextContainer& context);

/// The object under `Origin`; null, logged when `error`, when there is none.
std::shared_ptr<Core::Object> GetOrigin(const Core::ContextContainer& context, bool error = true);
/// The object under the rule's source key ("Source" when empty); null and logged when there is none.
std::shared_ptr<Core::Object> GetSource(const RuleDefinition& rule, const Core::ContextContainer& context);
/// The object under the rule's target key ("Target" when empty); null and logged when there is none.
std::shared_ptr<Core::Object> GetTarget(const RuleDefinition& rule, const Core::ContextContainer& context);

} // namespace Core::Data::RuleValues
