#pragma once
// Every message wrapper: plain value records that game code uses in place of the
// generated protocol classes, and the ids bound to them.

#include "cscommon/msg/WraperSupport.h"
#include "cscommon/msg/LoginWrapers.h"
#include "cscommon/msg/MsgCatalogue.h"
