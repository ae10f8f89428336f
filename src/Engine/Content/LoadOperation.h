#pragma once
/// One load of the content catalog: done or not, its outcome, its result (and
/// the sub-assets of a file), and callbacks for its end.
///
/// Operations complete on the main thread, in the catalog's frame step after
/// they were asked for, never inside the call that started them; callbacks
/// registered on a finished operation run at once.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Content/Asset.h"

namespace Engine
{

enum class LoadStatus
{
    None,
    Succeeded,
    Failed,
};

class LoadOperation
{
public:
    explicit LoadOperation(std::string debugName) : m_debugName(std::move(debugName)) {}

    bool IsDone() const { return m_status != LoadStatus::None; }
    LoadStatus Status() const { return m_status; }
    /// The first asset (the main one), or null.
    const std::shared_ptr<Asset>& Result() const { return m_result; }
    /// Every asset of the file: the sprites of a sheet, for instance.
    const std::vector<std::shared_ptr<Asset>>& Results() const { return m_results; }
    const std::string& DebugName() const { return m_debugName; }
    const std::string& Error() const { return m_error; }
    float Progress() const { return IsDone() ? 1.0F : 0.0F; }

    void OnCompleted(std::function<void(LoadOperation&)> callback);

    void Succeed(std::vector<std::shared_ptr<Asset>> assets);
    void Fail(std::string error);

private:
    void Finish();

    std::string m_debugName;
    LoadStatus m_status = LoadStatus::None;
    std::shared_ptr<Asset> m_result;
    std::vector<std::shared_ptr<Asset>> m_results;
    std::string m_error;
    std::vector<std::function<void(LoadOperation&)>> m_callbacks;
};

} // namespace Engine
