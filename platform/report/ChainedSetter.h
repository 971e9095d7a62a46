#pragma once

#include <utility>

// Body of the setters that return their object, so that a layout declares an
// item in one chained statement: sets one member and hands back the object.
template <typename Object, typename Member, typename Value>
Object& AssignChained(Object& object, Member& member, Value&& value)
{
    member = std::forward<Value>(value);
    return object;
}
