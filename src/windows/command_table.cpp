#include "windows/command_table.h"

namespace qc {

namespace {

constexpr std::array<int32_t, kCommandTabCount> kTabBase{1000, 2000, 3000, 4000, 5000, 8000};
constexpr std::array<int32_t, kCommandTabCount> kTabSlots{13, 31, 12, 26, 29, 25};
// Where each tab's rows begin in the table.
constexpr std::array<int32_t, kCommandTabCount> kTabFirst{0, 13, 44, 56, 82, 111};

// Several commands share a picture ("btn121", "btn145", "btn155", "btn156", "btn122",
// "btn167"): the table says so on purpose.
constexpr std::array<CommandRow, kCommandCount> kRows{{
    {1000, "千里传音", "btn003"},
    {1001, "传音入密", "btn004"},
    {1002, "轻声细语", "btn005"},
    {1003, "门派交谈", "btn006"},
    {1004, "组织交谈", "btn007"},
    {1005, "队伍交谈", "btn008"},
    {1006, "好友交谈", "btn151"},
    {1007, "拒听名单", "btn121"},
    {1008, "设定好友名单", "btn127"},
    {1009, "查看线上好友", "btn128"},
    {1010, "切换频道", "btn147"},
    {1011, "设定切换频道", "btn148"},
    {1012, "天外飞仙", "btn010"},
    {2000, "PK战斗", "btn015"},
    {2001, "评估", "btn016"},
    {2002, "求救", "btn017"},
    {2003, "叫战", "btn019"},
    {2004, "切磋", "btn026"},
    {2005, "多方参战", "btn139"},
    {2006, "参战", "btn028"},
    {2007, "观战", "btn131"},
    {2008, "组织队伍", "btn021"},
    {2009, "招募队员", "btn022"},
    {2010, "逐出队伍", "btn023"},
    {2011, "脱离队伍", "btn024"},
    {2012, "解散队伍", "btn025"},
    {2013, "威吓", "btn027"},
    {2014, "捉拿公敌", "btn138"},
    {2015, "乞讨", "btn142"},
    {2016, "小队康乐活动之一", "btn137"},
    {2017, "Q宝状态", "btn158"},
    {2018, "Q宝交易", "btn157"},
    {2019, "佣兵属性", "btn146"},
    {2020, "化缘", "btn159"},
    {2021, "娱乐场", "btn169"},
    {2022, "拒收名单", "btn121"},
    {2023, "恩爱", "btn179"},
    {2024, "雇用脚夫(仆人)", "btn185"},
    {2025, "取消雇用脚夫(仆人)", "btn186"},
    {2026, "雇用书僮", "btn191"},
    {2027, "取消雇用书僮", "btn192"},
    {2028, "镶嵌", "btn187"},
    {2029, "家的状态", "btn161"},
    {2030, "缴房屋税", "btn162"},
    {3000, "修炼内力1", "btn030"},
    {3001, "练习武功", "btn031"},
    {3002, "设定内力成数", "btn032"},
    {3003, "施展内功", "btn033"},
    {3004, "建立默契", "btn133"},
    {3005, "取消默契", "btn134"},
    {3006, "培养感情", "btn135"},
    {3007, "制作生死符或寒冰生死符", "btn155"},
    {3008, "解生死符或寒冰生死符", "btn156"},
    {3009, "制作玄冰生死符", "btn155"},
    {3010, "解玄冰生死符", "btn156"},
    {3011, "自宫", "btn166"},
    {4000, "生气", "btn040"},
    {4001, "脸红", "btn041"},
    {4002, "大家再见", "btn042"},
    {4003, "掌声鼓励", "btn043"},
    {4004, "哭天喊地", "btn044"},
    {4005, "昏倒", "btn045"},
    {4006, "安安", "btn046"},
    {4007, "欢天喜地", "btn047"},
    {4008, "照过来", "btn048"},
    {4009, "不怀好意", "btn049"},
    {4010, "踹一脚", "btn050"},
    {4011, "征求男友", "btn051"},
    {4012, "征求女友", "btn052"},
    {4013, "猪头", "btn053"},
    {4014, "嘟嘴", "btn054"},
    {4015, "想吐", "btn055"},
    {4016, "非常痛苦", "btn056"},
    {4017, "害羞", "btn057"},
    {4018, "叹气", "btn058"},
    {4019, "偷笑", "btn059"},
    {4020, "伤心啜泣", "btn060"},
    {4021, "含情脉脉", "btn061"},
    {4022, "哈哈大笑", "btn062"},
    {4023, "耍狠", "btn063"},
    {4024, "想睡觉", "btn064"},
    {4025, "恭喜", "btn164"},
    {5000, "推举帮主", "btn068"},
    {5001, "创立组织", "btn069"},
    {5002, "订立组织规定", "btn070"},
    {5003, "让位给其他人", "btn071"},
    {5004, "宣战", "btn072"},
    {5005, "求援", "btn141"},
    {5006, "谈和", "btn073"},
    {5007, "缔结同盟", "btn074"},
    {5008, "解除同盟", "btn075"},
    {5009, "指定位阶", "btn076"},
    {5010, "提钱", "btn077"},
    {5011, "寄信给全组织人员", "btn126"},
    {5012, "赠与封号", "btn081"},
    {5013, "招收帮众", "btn082"},
    {5014, "开除帮众", "btn083"},
    {5015, "捐钱", "btn084"},
    {5016, "脱离组织", "btn085"},
    {5017, "罢免现任帮主", "btn086"},
    {5018, "取消罢免帮主", "btn087"},
    {5019, "查看组织上线人员", "btn088"},
    {5020, "查询组织所有名单", "btnN153"},
    {5021, "查看组织干部", "btn089"},
    {5022, "组织情报", "btn143"},
    {5023, "捐献物资", "btn145"},
    {5024, "总坛布置", "btn144"},
    {5025, "查询总坛物品", "btn149"},
    {5026, "组织合并", "btnN154"},
    {5027, "组织解散", "btnN152"},
    {5028, "设定收购金额", "ptbm"},
    {8000, "背叛师门", "btn067"},
    {8001, "更改外号", "btn090"},
    {8002, "拍卖", "btn091"},
    {8003, "删除角色", "btn092"},
    {8004, "安全交易", "btn114"},
    {8005, "授权捡取遗物物品", "btn110"},
    {8006, "新手说明", "btn112"},
    {8007, "充值", "btn117"},
    {8008, "查询剩余点数", "btn122"},
    {8009, "寄喜帖", "btn140"},
    {8010, "查询死亡公告", "btn168"},
    {8011, "查询拍卖物品", "btn079"},
    {8012, "寄信给客服中心", "btn178"},
    {8013, "音乐选单", "btn184"},
    {8014, "商城交易", "kbtn001"},
    {8015, "娱乐币兑换", "ExBonus"},
    {8016, "每日登入好礼", "btn145"},
    {8017, "兑换选单", "outfort"},
    {8018, "贴心提醒", "btn190"},
    {8019, "积分兑奖", "btn193"},
    {8020, "简/繁转换", "move457"},
    {8021, "光影信息", "btn167"},
    {8022, "系统背包", "btn145"},
    {8023, "内挂", "btn122"},
    {8024, "丹药时效显示", "btn167"},
}};

}  // namespace

const std::array<CommandRow, kCommandCount>& CommandRows() { return kRows; }

int32_t CommandTabBase(int32_t tab) {
    return tab >= 1 && tab <= kCommandTabCount ? kTabBase[static_cast<std::size_t>(tab - 1)] : 0;
}

int32_t CommandSlotCount(int32_t tab, bool immortalChannel) {
    if (tab < 1 || tab > kCommandTabCount) return 0;
    if (tab == 1 && !immortalChannel) return 12;
    return kTabSlots[static_cast<std::size_t>(tab - 1)];
}

int32_t CommandIndexOf(int32_t tab, int32_t slot) {
    if (tab < 1 || tab > kCommandTabCount || slot < 0 || slot >= kTabSlots[static_cast<std::size_t>(tab - 1)]) return -1;
    return kTabFirst[static_cast<std::size_t>(tab - 1)] + slot;
}

const CommandRow* CommandRowOf(int32_t tab, int32_t slot) {
    const int32_t index = CommandIndexOf(tab, slot);
    return index < 0 ? nullptr : &kRows[static_cast<std::size_t>(index)];
}

bool SplitCommandId(int32_t id, int32_t& tab, int32_t& slot) {
    // The first decimal digit of the id's text; only four-digit ids name commands of a tab.
    if (id < 1000 || id > 9999) return false;
    const int32_t group = id / 1000;
    tab = group == 8 ? 6 : (group <= 5 ? group : 0);
    if (tab == 0) return false;
    slot = id - group * 1000;
    return true;
}

bool IsCommandId(int32_t id, bool immortalChannel) {
    int32_t tab = 0, slot = 0;
    return SplitCommandId(id, tab, slot) && slot < CommandSlotCount(tab, immortalChannel);
}

}  // namespace qc
