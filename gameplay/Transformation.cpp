#include "gameplay/Transformation.h"

#include "platform/core/Reflection.h"

using namespace mm;

void Transformation::TransformOptionOne() {}
void Transformation::TransformOptionTwo() {}
Routine Transformation::DoTransformOptionOne() { co_return; }
Routine Transformation::DoTransformOptionTwo() { co_return; }

void Transformation::Describe(TypeInfo<Transformation>& /*t*/) {}
