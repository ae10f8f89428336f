#pragma once
/// One component hook that throws must not stop the frame or the other components: what it throws is
/// logged and the caller goes on.

#include <exception>

#include "CoreLib/Log/Debug.h"

namespace Engine
{

template <typename Hook>
void RunGuarded(Hook&& hook)
{
    try
    {
        hook();
    }
    catch (...)
    {
        Core::Debug::LogException(std::current_exception());
    }
}

} // namespace Engine
