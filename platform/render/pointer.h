#pragma once
// Hands what the pointer gate let through to the engine, the same way for
// every backend with a real pointer.
#include "platform/engine.h"
#include "platform/render/screen_fit.h"

namespace eng::render {

// Returns false when the gate let nothing through.
inline bool sendPointer(Engine& e, PointerGate::Act a, float vx, float vy) {
  switch (a) {
    case PointerGate::Act::None:
      return false;
    case PointerGate::Act::Move:
      e.pointerMove(vx, vy);
      break;
    case PointerGate::Act::Down:
      e.pointerDown(vx, vy);
      break;
    case PointerGate::Act::Up:
      e.pointerUp(vx, vy);
      break;
  }
  return true;
}

}  // namespace eng::render
