// The constant text arrays, part of the catalog (see game_texts.h).
#include "engine/texts/game_texts.h"

namespace qc {

// Sea and ships
const TextArray<6> FortressPartNames = {{
    "总坛标志", "水闸门", "炮台碉堡", "炮台", "大水雷", "小水雷",
}};
const TextArray<8> ShipCommandNames = {{
    "肉搏", "停泊", "收帆", "援助", "分配", "用水手划", "修复", "登岸",
}};
// Entry 5 had come through as Big5 bytes read as GBK ("楼船" restored).
const TextArray<8> ShipKindNames = {{
    "小艇", "快艇", "虎级战船", "龙级战船", "楼船", "铁甲大战船", "幽灵快艇", "爆炸船",
}};
const TextArray<8> ShipCargoNames = {{
    "粮食", "水手", "雷火弹", "迅雷弹", "火鸟弹", "天弓弹", "火炎弹", "霹雳弹",
}};
const TextArray<5> FortressBuildNames = {{
    "炮塔碉堡", "炮台", "水闸门", "大水雷", "小水雷",
}};

// Transport, marriage and guild-headquarters windows
const TextArray<11> RoadEventLines = {{
    "有位大胡子路人以不友善的眼神瞟你。", "似乎有东西凌空朝你射来。", "走路突然踢到一个空酒瓶。",
    "路边有个怪异小土堆。", "路旁有根破损的铁杖。", "有只被泥沙覆盖的破鞋。", "有影子掠过。",
    "有人骑著一匹雪白的骏马跑过。", "水边有个大木箱浮浮沉沉。", "远方的石头上有个闪闪发亮的东西。",
    "芦苇丛里有一根芦苇怎么看就是不对劲。",
}};
const TextArray<44> RoadEventChoices = {{
    "走过去质问他要做什么。", "以更凶狠的眼神瞟回去。", "给他一个友善的微笑。",
    "莫名其妙的人真多，懒得理他。", "小心为妙，低头让东西飞过去就好了。", "试我身手吗？我接！",
    "什么小玩意儿？隔著衣袖把东西抄到手中。", "快用武器把东西敲到地上。", "味道好浓，捡起来闻。",
    "瓶子看起来挺漂亮的，捡回家当摆饰。", "太无聊，把瓶子敲碎。", "谁乱丢垃圾，真没水准，把它踢远一点。",
    "搞不好有什么宝藏，挖开来看看。", "是小孩玩家家酒堆的吧，看我用脚踢散土堆。",
    "脚好酸，正好能铺野草当椅子坐下来休息。", "大概有人埋了死物在这，双手合十拜一下赶快离开。",
    "没生锈，应该还可以拿去卖商人赚点小钱。", "这也算危险物品，等等通知清洁队来收。",
    "我才不要乱捡怪东西，不过不捡又挺可惜的。", "整理一下应该还可以用，没有武器时可以应急。",
    "我是好奇宝宝，拎起来看看好了。", "这里不会是弃尸现场吧，真恐怖，马上离开。",
    "谁的鞋子乱丢，真脏，我才不伸手捡。", "人要有爱物惜物的美德，能穿的鞋就是好鞋，捡起来穿。",
    "看他轻功挺厉害，扰得我一时技痒，我追！", "该不会是我眼花看到鬼吧…", "拿暗器丢他！",
    "今天脚好酸，懒得使轻功，不理他。", "好漂亮的马欧，快跟上去问问主人哪里买的！",
    "难得一见的好马，找机会把他偷过来。", "不就是一匹马吗，没意思。",
    "哼，我家的汗血宝马比它美多了，才不稀罕呢！", "不知道装了什么好东西，捞起来看看。",
    "蹲在旁边观察箱子会漂到哪里去好了。", "不知道装了什么怪东西，还是别捡的好。",
    "拿石头丢箱子，看里面有没有水怪。", "搞不好是什么宝石原矿，快去瞧瞧！",
    "可能只是玻璃碎片吧，继续赶路比较重要。", "最近用眼过度近视都加深了，不去看了。",
    "如果是什么珠宝钻石的，我不就发了，哈哈，快过去看看。", "要有追根究底的科学精神，拔起来研究！",
    "是风水位置的问题吗？偏偏这一根这么碍眼…", "拉拉看是不是新品种芦苇，形状比较奇怪。",
    "该不会上面有毛毛虫吧，恶，才不要看。",
}};
const TextArray<44> RoadEventOutcomes = {{
    "路人不语，递来一面令牌。", "跟路人一言不合打起架来。",
    "两人瞪了一会儿，觉得无聊而作罢。(什么事都没发生)", "路人突然莫名一笑，抛了个媚眼。(是如花吗.....)",
    "接招闪躲失败，被有毒暗器所伤，中毒。", "接招闪躲成功，东西飞走消失了。(什么事都没发生)",
    "飞来物是一根鸡骨头。", "飞来物是一块钱。", "被酒瓶缺口刺伤。", "被浓浓酒气冲昏头。",
    "只是一个普通瓶子。(什么事都没发生)", "得到一个香气四溢的空酒瓶。", "被土里的毒物咬伤。",
    "被土里的尖锐物刺伤。", "土堆里埋著一个装在布袋里的小蒲团。", "摸到一颗灵石，精气神内全恢复。",
    "得到一根有裂痕的铁杖。", "别乱捡东西比较好。(什么事都没发生)", "被铁杖破损的地方割伤手。",
    "得到一根普通铁杖。", "只是一只普通破鞋。(什么事都没发生)", "被从鞋子里钻出的蛇咬伤。",
    "土里埋著一双染血的童鞋。", "把鞋子踢开，捡到一块钱。", "白衣女鬼啊！被吓昏了。",
    "原来是一只可爱小花猫，喵~~(什么事都没发生)", "人影丢下一只钥匙，消失了。",
    "那影子消失了。(什么事都没发生)", "主人很骄傲拍拍马屁股，一溜烟跑远了。(真臭屁.....)",
    "被马儿扬起的泥沙喷满脸。", "被马儿扬起的风沙里飘著一张纸。", "白马主人随手丢下一把剑。",
    "箱中传来怪声，原来是一只鱼。", "箱子破洞，沉下去了。(什么事都没发生)",
    "得到刻有『全真藏经阁』的大木箱。", "被箱中的沼气冲昏头。", "捡到一颗宝石。", "捡到一枚暗器。",
    "视而不见，离开。(什么事都没发生)", "石头上插著一只金蛇锥。", "这根芦苇有被人咬过的痕迹。",
    "只是被虫子啃坏了。(什么事都没发生)", "原来是有人丢了稻米杆子在这。",
    "只是被路人踩倒了。(什么事都没发生)",
}};
// texts still to be supplied; one of them reads "杨过：郭伯伯，我才不怕这些臭道士呢！"
const TextArray<5> StoryLinesA = {{
    "", "", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<7> StoryLinesB = {{
    "郭靖：重阳宫怎么来了这许多牛鬼蛇神，该不会是上来寻事的吧！", "", "", "", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<10> StoryLinesC = {{
    "黄老贼！你害死了我的几位师父，我要你血债血偿！", "", "", "", "", "", "", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<9> StoryLinesD = {{
    "嘿嘿！看看是谁来了。", "", "", "", "", "", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<7> StoryLinesE = {{
    "大小姐，走这边吧！", "", "", "", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<9> StoryLinesF = {{
    "东方不败！东方不败！没想到我还活著吧！哈哈哈哈哈！", "", "", "", "", "", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<11> StoryLinesG = {{
    "哼，少林寺果然深藏不露，不过这位小师父你使的却好像不是少林武功！", "", "", "", "", "", "",
    "", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<8> StoryLinesH = {{
    "兄弟，你没事吧。", "", "", "", "", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<4> StoryLinesI = {{
    "教主、婆婆……我挡不住他们了……", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<3> StoryLinesJ = {{
    "废话少说，乖乖送上三宝就饶你们一命。", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<3> StoryLinesK = {{
    "三宝呢？", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<4> StoryLinesL = {{
    "掌门师叔，眼看日月神教约定攻山日子快到了，我们是不是该做些什么准备？", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<11> StoryLinesM = {{
    "方丈大师光临，令狐冲不曾远迎，实深惶恐。", "", "", "", "", "", "", "", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<2> StoryLinesN = {{
    "各位大侠，可以请你帮助我们逃到安全的地方吗？", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<4> StoryLinesO = {{
    "你们 中原人 消除恶人 帮我们…我们 很感谢。", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<4> StoryLinesP = {{
    "你们的确很有实力，能跟中原高手比武，真是武者莫大的光荣", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<5> StoryLinesQ = {{
    "你们的确很有实力，能跟中原高手比武，真是武者莫大的光荣", "", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<6> StoryLinesR = {{
    "你们的确很有实力，能跟中原高手比武，真是武者莫大的光荣", "", "", "", "", "",
}};
// texts still to be supplied; one of them reads "是，师叔。"
const TextArray<3> StoryLinesS = {{
    "", "", "",
}};
// texts still to be supplied; one of them reads "太极拳经乃本门之宝，祖师遗训万万不可遗失，贵教主的要求，恕贫道无法遵从。"
const TextArray<4> StoryLinesT = {{
    "", "", "", "",
}};
const TextArray<12> EarthlyBranches = {{
    "子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥",
}};
const TextArray<19> StationNames = {{
    "京城站", "衡山站", "大理站", "西夏站", "华山站", "高昌迷宫站", "血刀山洞站",
    "峨嵋逍遥洞站", "雁门马洞站", "扬州", "梅庄山洞", "扬州山洞", "丐帮山洞", "扬州港",
    "赤嵌港", "艋舯港", "外国市集", "苗族市集", "回族市集",
}};
const TextArray<10> StationNamesSpaced = {{
    "京 城 站", "扬 州 站", "衡 山 站", "大 理 站", "苗族市集", "西 夏 站", "回族市集",
    "华 山 站", "外国市集", "京 城 站",
}};
const TextArray<10> StationNamesSpacedB = {{
    "京 城 站", "外国市集", "华 山 站", "回族市集", "西 夏 站", "苗族市集", "大 理 站",
    "衡 山 站", "扬 州 站", "京 城 站",
}};
const TextArray<12> StationNamesWest = {{
    "西夏站", "高昌迷宫站", "血刀山洞站", "大理站", "峨嵋逍遥洞站", "梅庄山洞站", "扬州山洞站",
    "扬州站", "京城站", "丐帮山洞站", "雁门马洞站", "西夏站",
}};
const TextArray<12> StationNamesWestB = {{
    "西夏站", "雁门马洞站", "丐帮山洞站", "京城站", "扬州站", "扬州山洞站", "梅庄山洞站",
    "峨嵋逍遥洞站", "大理站", "血刀山洞站", "高昌迷宫站", "西夏站",
}};
const TextArray<3> PortNamesA = {{
    "扬州港", "艋舯港", "扬州港",
}};
const TextArray<3> PortNamesB = {{
    "扬州港", "赤嵌港", "扬州港",
}};
const TextArray<2> TicketKinds = {{
    "个人票", "七人团体票",
}};
const TextArray<6> RouteNames = {{
    "京华上行线", "京衡下行线", "西雁下行线", "西高上行线", "扬州艋舯线", "扬州赤嵌线",
}};
const TextArray<8> FortressCityNames = {{
    "破军城", "贪狼城", "天魁城", "艮山城", "巽风城", "光明顶", "大燕城", "五毒城",
}};
// The range sign had come through as a Big5 tilde read as GBK ("°"); restored to "～".
const TextArray<5> TimeSlotLabels = {{
    "00:00～01:30", "16:00～17:30", "18:00～19:30", "20:00～21:30", "22:00～23:30",
}};
const TextArray<8> ChatChannelOnLabels = {{
    "千里传音 开", "传音入密 开", "轻声细语 开", "门派交谈 开", "组织交谈 开", "队伍交谈 开",
    "好友交谈 开", "客服中心 开",
}};
const TextArray<8> ChatChannelOffLabels = {{
    "千里传音 关", "传音入密 关", "轻声细语 关", "门派交谈 关", "组织交谈 关", "队伍交谈 关",
    "好友交谈 关", "客服中心 关",
}};
const TextArray<2> RouteShortNames = {{
    "京华上行", "京衡下行",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<4> StoryLinesU = {{
    "这些人到底是何方神圣？我们快往后山撤退。", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<7> StoryLinesV = {{
    "师姐你受伤了。", "", "", "", "", "", "",
}};

// Event, sect and family windows
const TextArray<12> ChildMenu = {{
    "小孩状况", "装备物品", "贩卖物品", "练习技能", "放置物品", "更改名字", "技能列表",
    "购买物品", "战斗辅助", "保留资源", "取出物品", "更换保姆",
}};
const TextArray<13> SectFoundingMenu = {{
    "开山立派", "门派规范", "清理门户", "掌门让位", "权责分配", "门派点数", "门派成员",
    "寄警告函", "取消警告", "门派记事", "门人师承", "开除见习", "确定并派",
}};
const TextArray<4> SectAdminMenu = {{
    "位阶封号", "门派发信", "门派特赦", "物品管理",
}};
const TextArray<11> SectStatusMenu = {{
    "门派状况", "门派规范", "门派捐款", "门派物品", "掌门罢免", "掌门推举", "门派记事",
    "查推举票", "正式入派", "警告名单", "并派投票",
}};
const TextArray<8> ChatChannelNamesSect = {{
    "千里传音", "传音入密", "轻声细语", "门派交谈", "组织交谈", "队伍交谈", "好友交谈",
    "拍卖资讯",
}};
// The place names of the text prompt's "(不分类)" list, which are also the teleport
// destinations (a destination's number is its place + 1); "光明顶" stands at 58 and 72.
const TextArray<75> ArenaPlaceNames = {{
    "比武场", "扬州码头", "西夏", "大理", "京城", "扬州", "破军", "贪狼", "天魁", "艮山", "巽风", "血刀洞", "马洞", "大理洞", "逍遥洞",
    "丐帮洞", "天禄洞", "梅庄洞", "扬州洞", "西夏镇", "大理镇", "京城小镇", "扬州小镇", "百花村", "雁阳村", "绿柳村", "剑芫村", "怀湘村",
    "天禄村", "梅村", "欣合村", "沁扬村", "青郎村", "少林", "武当", "峨嵋", "华山", "恒山", "终南山", "丐帮", "血刀", "星宿", "灵鹫",
    "大兴安岭", "莞香镇", "蝴蝶谷", "百花谷", "绝情谷", "黑龙潭", "青城派", "雪山派", "崆峒派", "黑木崖", "剑冢", "衡山", "五毒教", "嵩山",
    "高昌迷宫", "光明顶", "天鹰教", "摩天崖", "梅庄", "泰山", "药王庄", "外国市集", "苗族市集", "回族市集", "明教", "桃花岛", "大理段氏",
    "昆仑", "逍遥", "光明顶", "大燕城", "五毒城",
}};
const TextArray<6> PlaceKindNames = {{
    "城镇", "门派", "总坛", "练功山洞", "著名地点", "(不分类)",
}};
const TextArray<22> CityNames = {{
    "西夏", "大理", "京城", "扬州", "西夏镇", "大理镇", "京城小镇", "扬州小镇", "百花村",
    "雁阳村", "绿柳村", "剑芫村", "怀湘村", "天禄村", "梅村", "欣合村", "沁扬村", "青郎村",
    "莞香镇", "外国市集", "苗族市集", "回族市集",
}};
const TextArray<21> SectPlaceNames = {{
    "少林", "武当", "峨嵋", "华山", "恒山", "终南山", "丐帮", "血刀", "星宿", "灵鹫", "青城派",
    "雪山派", "崆峒派", "衡山", "嵩山", "泰山", "明教", "桃花岛", "大理段氏", "昆仑", "逍遥",
}};
const TextArray<9> CaveNames = {{
    "血刀洞", "马洞", "大理洞", "逍遥洞", "丐帮洞", "天禄洞", "梅庄洞", "扬州洞", "大兴安岭",
}};
const TextArray<15> EventPlaceNames = {{
    "比武场", "扬州码头", "蝴蝶谷", "百花谷", "绝情谷", "黑龙潭", "黑木崖", "剑冢", "五毒教",
    "高昌迷宫", "光明顶", "天鹰教", "摩天崖", "梅庄", "药王庄",
}};
const TextArray<4> TableStakeLabelsHigh = {{
    "底   5000 - 台  1000", "底  10000 - 台  2000", "底  50000 - 台 10000", "底 100000 - 台 20000",
}};
const TextArray<4> TableStakeLabelsLow = {{
    "底   5 - 台  1", "底  10 - 台  2", "底  50 - 台 10", "底 100 - 台 20",
}};
const TextArray<4> CardStakeLabelsHigh = {{
    "一张牌 2000", "一张牌 4000", "一张牌 6000", "一张牌 8000",
}};
const TextArray<4> CardStakeLabelsLow = {{
    "一张牌 2", "一张牌 4", "一张牌 6", "一张牌 8",
}};

// Server events and contests
const TextArray<6> FighterStyleNames = {{
    "攻击型", "防御型", "暗器攻击型", "暗器含毒型", "暗器范围型", "医疗型",
}};
const TextArray<2> QuizQueryMenu = {{
    "1.「 查询答对题数与积分 」", "2.「 积分兑换奖品 」",
}};
const TextArray<22> PunctuationMarks = {{
    "，", "。", "！", "：", "；", "X", "？", "＃", "％", "＆", "＊", "※", "《", "》", "『",
    "』", "【", "】", "＜", "＞", "←", "≥",
}};
const TextArray<2> ClanBattleMenu = {{
    "1.『 开启』名门之战", "2.『 加入』已开启战役",
}};
const TextArray<3> CampNames = {{
    "《阵营一》", "《阵营二》", "《阵营三》",
}};
const TextArray<3> HeroBoardQueries = {{
    "查询英雄榜《盟主》", "查询英雄榜《霸主》", "查询英雄榜《少主》",
}};
const TextArray<3> HeroBoardPrizeQueries = {{
    "兑换《武林盟主》奖项", "兑换《武林霸主》奖项", "兑换《武林少主》奖项",
}};
const TextArray<2> TaskContinueMenu = {{
    "1. 继续任务", "2. 结束任务",
}};
const TextArray<4> TaskTimeoutLines = {{
    "请于时间内决定是否 继续", "接受『任务』,若选择『结", "束任务』或时间终止,视同", "任务失败！",
}};
const TextArray<3> MapSizeLabels = {{
    "地图:大", "地图:中", "地图:小",
}};
const TextArray<3> RankingBoardTitles = {{
    "【武林风云榜】", "【个人战绩】", "【个人战绩】",
}};
const TextArray<5> RankingQueryMenu = {{
    "查询《武林风云榜》", "查询《个人战绩》", "查询《比武大会》下一场对手", "查询《比武大会》前八强",
    "查询《比武大会》历届排行",
}};
const TextArray<11> SpecialSkillShortNames = {{
    "视", "隐", "召", "唤", "爆", "回", "吸", "补", "攻", "防", "反",
}};
const TextArray<6> AttributeSetNotes = {{
    "设定成功", "属性点数已满", "属性种类已满", "属性点数不足", "属性点数相斥", "合成失败",
}};
const TextArray<3> SiegeEntryMenuFull = {{
    "A.直接进入总坛", "B.使用攻城车", "C.使用强弩车",
}};
const TextArray<2> SiegeEntryMenuRam = {{
    "A.直接进入总坛", "B.使用攻城车",
}};
const TextArray<2> SiegeEntryMenuBallista = {{
    "A.直接进入总坛", "B.使用强弩车",
}};
const TextArray<13> ValleyNames = {{
    "蝴蝶谷", "恒山", "崆峒", "衡山", "京城", "西夏城", "泰山", "扬州", "辽国", "大兴安岭",
    "外国市集", "大里城", "回族市集",
}};
const TextArray<2> ExchangeConfirmMenu = {{
    "1. 确定兑换？", "2. 取消",
}};
const TextArray<4> LotteryResultNotes = {{
    "", "铭谢惠顾..", "安慰奖..", "头奖..",
}};
const TextArray<4> TeamMenu = {{
    "成立队伍", "加入队伍", "脱离队伍", "队员查询",
}};
const TextArray<2> DeleteCharacterMenu = {{
    "1.我已了解角色即将被删除", "2.我要取消删角设定",
}};

// Character growth, service windows and game-master tools
const TextArray<10> LevelCountLabels = {{
    "10个等级", "20个等级", "30个等级", "40个等级", "50个等级", "60个等级", "70个等级",
    "80个等级", "90个等级", "100个等级",
}};
const TextArray<2> GmJumpMenu = {{
    "1.跳到玩家身边", "2.观战",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<2> CareerPathMenu = {{
    "1. 侠客、技能师(江湖之路)", "",
}};
const TextArray<5> HolyBeastMenu = {{
    "1. 制作武器装备", "2. 升级装备", "3. 圣兽升级", "4. 圣兽养成", "5. 属性提升",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<3> SeriesUpgradeMenu = {{
    "1. 升级为《日系》", "", "",
}};
const TextArray<8> HolyBeastNames = {{
    "玄武圣兽", "朱雀圣兽", "白虎圣兽", "麒麟圣兽", "青龙圣兽", "青龙圣兽", "白虎圣兽",
    "麒麟圣兽",
}};
const TextArray<3> SeriesShortNames = {{
    "日", "月", "星",
}};
const TextArray<10> ChineseNumerals = {{
    "一", "二", "三", "四", "五", "六", "七", "八", "九", "十",
}};
const TextArray<3> LightBoxNames = {{
    "日 光 宝 盒", "月 光 宝 盒", "星 光 宝 盒",
}};
const TextArray<6> QualityNames = {{
    "极佳", "佳", "良好", "普通", "不佳", "快坏了",
}};
const TextArray<4> RefineColumnLabels = {{
    "↓点选", "物品", "良率", "状况",
}};
const TextArray<5> ResistanceNames = {{
    "抗流血", "抗混乱", "抗麻痹", "抗内伤", "抗一般毒",
}};
const TextArray<6> ExperienceGradeLabels = {{
    "适合实战10万玩家", "适合实战500万玩家", "适合实战1千万玩家", "适合实战5千万玩家",
    "适合实战1亿玩家", "适合实战1亿5千万玩家",
}};
const TextArray<3> RepairPackNames = {{
    "日 光 修 复 包", "月 影 修 复 包", "星 河 修 复 包",
}};
const TextArray<6> WeaponCraftMenu = {{
    "制作『爪』类武器", "制作『刀』类武器", "制作『枪』类武器", "制作『剑』类武器",
    "制作『鞭』类武器", "制作『棍』类武器",
}};
const TextArray<17> SpecialSkillShortNamesFull = {{
    "视", "隐", "召", "唤", "", "", "", "", "", "", "爆", "回", "吸", "补", "攻", "防", "反",
}};
const TextArray<11> SpecialSkillBattleNames = {{
    "视(战斗中才有效)", "隐(战斗中才有效)", "召(战斗中才有效)", "唤(战斗中才有效)",
    "爆(需指定武功)", "回(战斗与非战斗皆有效)", "吸(非战斗中无效)", "补(非战斗中无效)",
    "攻(战斗中才有效)", "防(战斗中才有效)", "反(战斗中才有效)",
}};
const TextArray<13> FieldAreaNames = {{
    "野外1", "野外2", "野外3", "野外4", "京城外", "西域", "野外7", "扬州外", "大漠", "东北",
    "西伯利亚", "云南", "新疆",
}};
const TextArray<5> CardSaleColumns = {{
    "卖家名称", "点数", "天数", "所需价格", "+物品",
}};
const TextArray<4> CardSaleMenu = {{
    "贩卖储值卡", "取消贩卖", "购买储值卡", "点数兑换宝物",
}};
const TextArray<2> CardFieldLabels = {{
    "储值卡卡号", "储值卡密码",
}};
const TextArray<6> PetServiceMenu = {{
    "１.购买Ｑ宝", "２.医疗Ｑ宝", "３.寄养Ｑ宝", "４.提领Ｑ宝", "５.购买Ｑ宝用品", "６.Ｑ宝休息",
}};
const TextArray<4> IslandNames = {{
    "神龙岛", "侠客岛", "冰火岛", "桃花岛",
}};
const TextArray<3> StorageBoxNames = {{
    "小型置物箱", "大型置物箱", "特大型置物箱",
}};
const TextArray<6> GuardianSpiritNames = {{
    "二郎神", "水  神", "哪  咤", "雷震子", "花  神", "土地公",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<6> GuardianEffectNames = {{
    "增加物理攻击力", "", "", "", "", "",
}};
// Six greeting cards of seven lines each (empty lines are blank).
const TextArray<42> GreetingLines = {{
    "很高兴能与您在沧岚中结下缘分", "愿您在新的一年中", "", "学业进步 身体健康", "", "", "",
    "新的一年又将到来", "是否许下了对自己未来的期许", "要好好期勉自己要努力过日子", "精彩过生活喔！", "", "愿您永远平安快乐", "",
    "又是一年的最后", "这也意谓著新的一年又要到来了", "很高兴能在沧岚中", "与您共同迎接崭新的一年", "", "祝福您心想事成 事事顺利！", "",
    "虽然常常与您在沧岚中相见", "但还是想要对您说", "玩游戏之外", "也要多关心一下身边的家人和朋友喔!", "", "愿您在未来的每一天", "事事都如意 样样都顺心",
    "时光飞逝 岁月如梭", "新的一年又将到来了", "别忘了打个电话或发个mail", "给你关心的人，告诉他们你很好", "也要他们保重自己喔！", "", "祝福您 平安幸福快乐顺心",
    "时光匆匆 又到了一年的开始", "快快为自己许下心愿 订下目标吧!", "", "在此先祝福您", "新年行大运 发大财", "", "",
}};
const TextArray<22> LotteryCharacters = {{
    "飞", "雪", "连", "天", "射", "白", "鹿", "笑", "书", "神", "侠", "倚", "碧", "鸳", "刀",
    "剑", "爪", "枪", "鞭", "杖", "隐", "千",
}};
const TextArray<19> ExchangeItemNames = {{
    "《易筋洗髓丹》", "《脱胎换骨丹》", "《负重袋》", "《黄金工具组》", "《头极明符x5》",
    "《腊八粥x3》", "《生生造化丹x3》", "《典藏百宝卷》", "《大狂暴丹x3》", "《九门诀x5》",
    "《乾坤诀x5》", "《游龙刀》", "《游龙剑》", "《游龙爪》", "《游龙枪》", "《游龙鞭》",
    "《游龙杖》", "《隐身丹》", "《千里定位仪》",
}};
const TextArray<19> LotteryRuleLines = {{
    "收集乐透字14种各一个加不限顺序、种类(可重复)六个字", "收集乐透字14种各一个",
    "收集「白」、「鹿」、「碧」、「鸳」四个字各一个",
    "收集「白」、「鹿」、「碧」、「鸳」四个字各一个",
    "收集「飞」、「雪」、「连」、「天」、「射」、「白」、「鹿」七个字各一个",
    "收集「笑」、「书」、「神」、「侠」、「倚」、「碧」、「鸳」七个字各一个",
    "收集「天」字六个，或「天」字三个加任意三个字(可重复)",
    "收集任意连续顺序五个字，例：「飞雪连天射」、「倚碧鸳飞雪」",
    "收集任意连续顺序五个字，例：「飞雪连天射」、「倚碧鸳飞雪」",
    "收集不同种类，不限顺序四个字，例：「雪白神鸳」", "收集不限顺序、种类(可重复)四个字",
    "收集一个「刀」字", "收集一个「剑」字", "收集一个「爪」字", "收集一个「枪」字",
    "收集一个「鞭」字", "收集一个「杖」字", "收集一个「隐」字", "收集一个「千」字",
}};
const TextArray<6> GoldenToolNames = {{
    "黄金钓竿", "黄金十字镐", "黄金斧头", "黄金锄头", "黄金锅子", "黄金梭子",
}};
const TextArray<7> MusicClassNames = {{
    "《江湖路》", "《勇闯海波浪》", "《群侠聚沧岚》", "《天涯任我行》", "《风起云涌震九州》",
    "《石破天惊憾武林》", "《预设值》",
}};
const TextArray<7> MusicTrackKeys = {{
    "scene1", "sea", "bak001", "scene2", "fight3", "fight", "",
}};
const TextArray<7> SecretMoveNames = {{
    "破甲霹雳式", "玉锁金钟诀", "掷象爆击篇", "御风闪避经", "凌云反击式", "玄修天勤篇",
    "傲天属性诀",
}};
const TextArray<23> MaxStatLabels = {{
    "最大精", "最大气", "最大神", "最大内", "最大负重", "臂力", "胆识", "悟性", "福缘", "定力",
    "机敏", "根骨", "名声", "江湖历练", "物理攻击", "物理防御", "爆击", "闪避", "抗流血",
    "抗混乱", "抗麻痹", "抗内伤", "抗一般毒",
}};
const TextArray<12> CardPictureKeys = {{
    "Card_BG", "Card_Br1", "Card_F1", "Card_F2", "Card_F3", "Card_br3", "Box001", "Card_R1",
    "Card_R2", "Card_ic1", "Card_Tk", "Card_R3",
}};
const TextArray<7> ItemCategoryNames = {{
    "丹药", "道具", "原料", "秘笈", "活动", "其他", "装备",
}};
const TextArray<5> RequirementFormats = {{
    "上线时数%d", "实战经验%d", "名声%d", "江湖历练%d", "完成某特定任务",
}};
const TextArray<3> ExchangeResultNotes = {{
    "兑换成功", "条件不符，无法兑换", "空间或负重不足，无法兑换",
}};

// Item mall, shark racing and table games
const TextArray<10> ChineseNumeralsShort = {{
    "一", "二", "三", "四", "五", "六", "七", "八", "九", "十",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<109> StatLabels = {{
    "Max精", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
}};
const TextArray<4> InlayMenu = {{
    "属性镶嵌", "天勤强化", "武防镶嵌", "石头强化",
}};
const TextArray<7> ChessMahjongScoreNames = {{
    "将帅同国 2台", "清 一 色 1台", "五卒连锁 5台", "五兵连锁 5台", "海底捞月 1台",
    "天    胡 2台", "自    摸 1台",
}};
const TextArray<8> ColdLines = {{
    "好冷", "动作好慢", "神啊！救救我", "哈哈  舍我其谁", "牌是你养的喔", "拿去买药",
    "山水有相逢啦", "骗吃骗吃",
}};
const TextArray<2> CurrencyNames = {{
    "沧岚币", "娱乐币",
}};
const TextArray<2> RemainLabels = {{
    "剩余", "张",
}};
const TextArray<7> PokerHandNames = {{
    "随意", "单张", "一对", "顺子", "葫芦", "四条", "同花顺",
}};
const TextArray<5> CardSuitNames = {{
    "无", "梅花", "方块", "红心", "黑桃",
}};
const TextArray<7> SharkStatLabels = {{
    "力量:", "速度:", "体力:", "爆发力:", "训练度:", "饱食度:", "点数:",
}};
const TextArray<2> GameResultNames = {{
    "游戏胜利", "游戏失败",
}};
const TextArray<2> ScoreLabels = {{
    "得到", "分",
}};
const TextArray<4> TableColumnLabels = {{
    "场次", "桌长", "赌注大小", "目前人数/人数上限",
}};
const TextArray<3> ChipTypeMenu = {{
    "选择筹码类型", "沧岚币", "娱乐币",
}};
const TextArray<2> WinLossShort = {{
    "胜", "负",
}};
const TextArray<2> TableOrdinalParts = {{
    "第", "桌",
}};
const TextArray<3> SharkPillMenu = {{
    "调整属性", "鲨鱼乾坤丹", "属性重整丹",
}};
const TextArray<2> RankLabelParts = {{
    "第", "名",
}};
const TextArray<6> SharkStateNotes = {{
    "目前鲨鱼还不饿", "已经有强化丹的药效", "已有服用大补丸", "不可与敏捷丹同时使用",
    "已有服用敏捷丹", "不可与大补丸同时使用",
}};
const TextArray<2> RaceStatusLabels = {{
    "目前名次：", "距离终点：",
}};
const TextArray<2> SharkBiteParts = {{
    " 遭 ", "咬伤速度减慢",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<4> OfflinePracticeLabels = {{
    "离线练功", "", "", "",
}};
const TextArray<4> CoreLabels = {{
    "内丹属性:", "内丹等级:", "内丹效果:", "内丹值:",
}};
const TextArray<6> FiveElementNames = {{
    "无", "金", "木", "土", "水", "火",
}};
const TextArray<4> CoreEffectParts = {{
    "级", "增加攻击威力", "%", "增加攻",
}};
const TextArray<6> CoreTrainingLabels = {{
    "修炼内丹等级", "存蓄内丹值", "聚集内劲效果", "卸除内劲效果", "使用定性珠强化", "使用菩提珠强化",
}};
const TextArray<4> CoreTrainingNotes = {{
    "等级已达上限", "学识点数不足", "内丹值已满", "学点不足",
}};
const TextArray<2> CoreTrainingPrompts = {{
    "请输入要修炼的学识点数", "请输入要转换的学点数",
}};
const TextArray<5> DurationUnits = {{
    "天", "小时", "分", "秒", "无",
}};
const TextArray<5> BonusLabels = {{
    "攻加", "防加", "闪避加", "反击加", "爆击加",
}};
const TextArray<3> EnhanceStateNotes = {{
    "已达上限", "效果无", "级:",
}};
const TextArray<4> EnhanceResultNotes = {{
    "强化失败", "强化成功", "物品损毁", "物品升级",
}};
const TextArray<2> PrizeNoteParts = {{
    "恭喜获得", "个",
}};
const TextArray<12> ZodiacTreasureNames = {{
    "『鼠』来珍宝", "『牛』转乾坤", "『虎』虎生风", "玉『兔』呈祥", "祥『龙』献瑞",
    "灵『蛇』引财", "『马』到成功", "『羊』羊得意", "封『猴』晋爵", "金『鸡』报喜",
    "『狗』来富贵", "『猪』事大吉",
}};
const TextArray<2> LanternGuessParts = {{
    "元宵生肖猜猜乐:【", "】！",
}};
const TextArray<8> MetalGradeNames = {{
    "黄金", "白金", "翡翠", "蓝宝", "红宝", "紫钻一星", "紫钻二星", "紫钻三星",
}};

// Board and dice games
const TextArray<2> DrawOfferNotes = {{
    "对方愿意和局 是否愿意继续下一局", "对方拒绝和局",
}};
const TextArray<8> BoardGameEndNotes = {{
    "你不合法移动将被认定输了这盘棋", "你不愿意继续 即将离开游戏", "你已认输 被认定输了这盘棋",
    "你时间到未完成出手数 被认定输了这盘棋", "对方不合法移动将被认定输了这盘棋", "对方不愿意继续 即将离开游戏",
    "对方已认输 这盘棋你赢了喔!", "对方时间到未完成出手数 这盘棋你赢了喔!",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<39> MahjongScoreNames = {{
    "庄  家    1台", "自  摸    1台", "风  牌    1台", "花  牌    1台", "三元牌    1台",
    "海底捞月  1台", "杠上开花  1台", "断么九    1台", "一杯口    1台", "三色同顺  1台",
    "平  胡    2台", "一条龙    2台", "三暗刻    2台", "七对子    2台", "混全带么  2台",
    "双杯口    2台", "全求      2台", "三色同刻  2台", "碰碰胡    4台", "小三元    4台",
    "混一色    4台", "纯全带么  4台", "混老头    8台", "清一色    8台", "大三元   13台",
    "小四喜   13台", "大花胡   13台", "四暗刻   13台", "字一色   13台", "国士无双 13台",
    "绿一色   13台", "九莲宝灯 13台", "清老头   13台", "大车轮   13台", "地  胡   13台",
    "天  胡   13台", "大四喜   13台", "流  局       ", "门  清    1台",
}};

// Arcade games and lotteries
const TextArray<4> PrizeRankNames = {{
    "头奖", "二奖", "三奖", "四奖,普奖",
}};
const TextArray<6> AcupointNames = {{
    "委中", "列缺", "合谷", "箕门", "冲门", "血海",
}};
const TextArray<6> LotteryExchangeMenu = {{
    "仅兑换自选号码", "仅兑换电脑选号", "仅兑换连碰包牌", "仅兑换聪明包牌", "仅兑换组合包牌", "全部兑换",
}};

}  // namespace qc
