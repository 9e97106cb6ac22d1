#pragma once
// Every message wrapper: plain value records that game code uses in place of the
// generated protocol classes, and the ids bound to them.

#include "cscommon/msg/WraperSupport.h"
#include "cscommon/msg/PlayerRecordWrapers.h"
#include "cscommon/msg/ReportRecordWrapers.h"
#include "cscommon/msg/CorpsRecordWrapers.h"
#include "cscommon/msg/LoginWrapers.h"
#include "cscommon/msg/PlayerWrapers.h"
#include "cscommon/msg/SummonTrainWrapers.h"
#include "cscommon/msg/RuneTradeTaskTalkWrapers.h"
#include "cscommon/msg/CorpsWrapers.h"
#include "cscommon/msg/FriendWrapers.h"
#include "cscommon/msg/ArenaTowerWrapers.h"
#include "cscommon/msg/NoticeMailWrapers.h"
#include "cscommon/msg/MsgCatalogue.h"
