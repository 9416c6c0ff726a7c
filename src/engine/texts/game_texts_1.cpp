// The constant text arrays, part of the catalog (see game_texts.h).
#include "engine/texts/game_texts.h"

namespace qc {

// Engine base and media
const TextArray<26> LetterKeys = {{
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
    "S", "T", "U", "V", "W", "X", "Y", "Z",
}};

// Window framework
const TextArray<21> GmCommandNames = {{
    "禁言", "解言", "跳到玩家身边", "断线", "锁帐号", "查玩家IP", "抓某人到身边", "帮玩家改名字",
    "查询玩家被锁状况", "关人", "放人", "要物品", "删组织", "查玩家ID", "查玩家属性",
    "查玩家被关状况", "观战", "解锁", "地表透明", "战斗插槽", "查询实战经验",
}};
const TextArray<6> StudyLines = {{
    "收敛心神，研读秘笈...", "凝神静气，依法施为...", "大道无形，一气流行...",
    "心息相依，随心使力...", "周而复始，万法自然...", "元神归一，大功告成...",
}};
const TextArray<5> ShipHoldNames = {{
    "材1舱", "材2舱", "材3舱", "材4舱", "材5舱",
}};

// Application, stages and server-message dispatch
// only the first entry is known; the others are data still to be supplied
const TextArray<9> TauntLines = {{
    " 简直就是不堪一击!", "", "", "", "", "", "", "", "",
}};
const TextArray<2> EnhanceResultShort = {{
    "强化成功", "强化失败",
}};

// World model
// only the first entry is known; the others are data still to be supplied
const TextArray<2> PetTiredNotes = {{
    "宠物看起来很累的样子", "",
}};
const TextArray<9> PetSounds = {{
    "呼～呼～呼", "呼噜.. 呼噜..", "吼！！！", "吼！！！", "嗷！嗷！嗷！ ", "? ? ?", "呦～呦～呦",
    "咩..咩..咩...", "沙..沙..沙...",
}};
const TextArray<10> NoviceRankNames = {{
    "新手", "初学者", "见习生", "学徒", "好手", "高手", "专家", "名人", "大师", "宗师",
}};
const TextArray<11> LifeSkillNamesRanking = {{
    "伐木", "工匠", "织布", "裁缝", "猎人", "采矿", "打铁", "铸剑", "农夫", "捕鱼", "厨师",
}};
const TextArray<32> SectNames = {{
    "少林派", "武当派", "峨嵋派", "逍遥派", "昆仑派", "华山派", "衡山派", "嵩山派", "泰山派",
    "恒山派", "崆峒派", "桃花岛", "明教", "全真教", "青城派", "古墓派", "丐帮", "大理段氏",
    "白驼山", "姑苏慕容", "日月神教", "红花会", "血刀门", "星宿派", "大轮寺", "雪山派",
    "灵鹫宫", "神龙教", "天地会", "朝廷", "五毒教", "江湖武学",
}};
const TextArray<7> SectRanksA = {{
    "传人", "白衣弟子", "黄衫弟子", "", "", "", "",
}};
const TextArray<14> SectRanksB = {{
    "掌门师兄", "飘渺师兄", "逍遥师兄", "", "", "", "", "掌门师姐", "飘渺师姐", "逍遥师姐", "",
    "", "", "",
}};
const TextArray<14> SectRanksC = {{
    "少祖", "血魔师兄", "血海师兄", "", "", "", "", "少祖", "血魔师姐", "血海师姐", "", "", "",
    "",
}};
const TextArray<7> SectRanksD = {{
    "帮主", "副帮主", "护法长老", "", "", "", "",
}};
const TextArray<14> SectRanksE = {{
    "大师兄", "二师兄", "三师兄", "", "", "", "", "大师姐", "二师姐", "三师姐", "", "", "", "",
}};
const TextArray<7> SectRanksF = {{
    "传人", "隐士", "居士", "", "", "", "",
}};
const TextArray<7> SectRanksG = {{
    "教主", "光明使", "护法", "", "", "", "",
}};
const TextArray<7> SectRanksH = {{
    "掌门师兄", "达摩师兄", "罗汉师兄", "", "", "", "",
}};
const TextArray<7> SectRanksI = {{
    "代理掌门", "代理副掌门", "少侠", "", "", "", "",
}};
const TextArray<7> SectRanksJ = {{
    "豪情侠士", "金顶侠士", "佛光侠士", "", "", "", "",
}};
const TextArray<7> SectRanksK = {{
    "武圣", "武尊", "武神", "", "", "", "",
}};
const TextArray<14> SectRanksL = {{
    "掌门师兄", "首席弟子", "次席弟子", "", "", "", "", "掌门师姐", "首席弟子", "次席弟子", "",
    "", "", "",
}};
const TextArray<7> SectRanksM = {{
    "天枢真人", "天璇真人", "天玑真人", "天权真人", "玉衡真人", "开阳真人", "摇光真人",
}};
const TextArray<7> SectRanksN = {{
    "皇族", "家臣", "护卫", "", "", "", "",
}};
const TextArray<7> SectRanksO = {{
    "剑圣", "琴圣", "棋圣", "", "", "", "",
}};
const TextArray<7> SectRanksP = {{
    "逍遥传人", "缥缈弟子", "天山弟子", "", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<252> EmoteLines = {{
    "你气的满脸通红，一副怒发冲冠的模样。", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "",
}};
const TextArray<36> EscortCartNamesA = {{
    "到大理的镖车", "到华山山脚的镖车", "到衡山山脚的镖车", "到西夏的镖车", "到华山山脚的镖车",
    "到衡山山脚的镖车", "到大理的镖车", "到西夏的镖车", "到衡山山脚的镖车", "到大理的镖车",
    "到西夏的镖车", "到华山山脚的镖车", "到大理的镖车队", "到华山山脚的镖车队",
    "到衡山山脚的镖车队", "到西夏的镖车队", "到华山山脚的镖车队", "到衡山山脚的镖车队",
    "到大理的镖车队", "到西夏的镖车队", "到衡山山脚的镖车队", "到大理的镖车队", "到西夏的镖车队",
    "到华山山脚的镖车队", "到大理的镖车大队", "到华山山脚的镖车大队", "到衡山山脚的镖车大队",
    "到西夏的镖车大队", "到华山山脚的镖车大队", "到衡山山脚的镖车大队", "到大理的镖车大队",
    "到西夏的镖车大队", "到衡山山脚的镖车大队", "到大理的镖车大队", "到西夏的镖车大队",
    "到华山山脚的镖车大队",
}};
const TextArray<24> EscortCartNamesB = {{
    "到华山的镖车", "到衡山的镖车", "到西夏的镖车", "到大理的镖车", "到京城的镖车", "到京城的镖车",
    "到京城的镖车", "到京城的镖车", "到华山的镖车队", "到衡山的镖车队", "到西夏的镖车队",
    "到大理的镖车队", "到京城的镖车队", "到京城的镖车队", "到京城的镖车队", "到京城的镖车队",
    "到华山的镖车大队", "到衡山的镖车大队", "到西夏的镖车大队", "到大理的镖车大队",
    "到京城的镖车大队", "到京城的镖车大队", "到京城的镖车大队", "到京城的镖车大队",
}};
const TextArray<20> EscortConvoyNames = {{
    "从西夏到大理的贵重镖车大队", "从西夏到华山山脚小茶店的贵重镖车大队",
    "从西夏到衡山山脚小茶店的贵重镖车大队", "从大理到华山山脚小茶店的贵重镖车大队",
    "从大理到衡山山脚小茶店的贵重镖车大队", "从大理到西夏的贵重镖车大队",
    "从京城到华山的贵重镖车大队", "从京城到衡山的贵重镖车大队", "从京城到西夏的贵重镖车大队",
    "从京城到大理的贵重镖车大队", "从华山到京城的贵重镖车大队", "从衡山到京城的贵重镖车大队",
    "从西夏到京城的贵重镖车大队", "从大理到京城的贵重镖车大队", "从华山到大理的贵重镖车大队",
    "从华山到西夏的贵重镖车大队", "从华山到衡山的贵重镖车大队", "从衡山到大理的贵重镖车大队",
    "从衡山到西夏的贵重镖车大队", "从衡山到华山的贵重镖车大队",
}};
const TextArray<4> EscortClientKinds = {{
    "少妇", "富豪", "官绅", "有钱官绅",
}};
const TextArray<30> EscortClientLines = {{
    "我来自西夏", "我来自大理", "我来自华山山脚", "我来自衡山山脚", "我来自京城", "我正要去西夏",
    "我正要去大理", "我正要去华山山脚", "我正要去衡山山脚", "我正要去京城", "麻烦你送我去西夏",
    "麻烦你送我去大理", "麻烦你送我去华山山脚", "麻烦你送我去衡山山脚", "麻烦你送我去京城",
    "没想到到西夏的路上，风景真不错", "没想到到大理的路上，风景真不错",
    "没想到到华山的路上，风景真不错", "没想到到衡山的路上，风景真不错",
    "没想到到京城的路上，风景真不错", "还有多久到西夏？我有要紧事啊",
    "还有多久到大理？我有要紧事啊", "还有多久到华山山脚？我有要紧事啊",
    "还有多久到衡山山脚？我有要紧事啊", "还有多久到京城?我有要紧事啊", "今天天气真好！",
    "你看起来很强的样子，值得人信赖", "走得好累啊，真想休息一下", "真想早点到达目的地",
    "这么久没回去了，好想念我的故乡呀",
}};
const TextArray<12> NpcChatLinesNewYear = {{
    "快要过年了，得赶快去采购一些年货才行", "恭喜发财，新年快乐，祝你早日名扬沧岚群侠世界",
    "又过了一年，今年也要好好的努力", "元宵节又快到了，得先想好几个灯谜",
    "我得快去买灯笼、吃元宵、猜灯谜，过个好元宵节了", "元宵过了，今年的年节也过了，有点寂寞...",
    "过几天就端午了，好想吃粽子哦", "今天是端午节，别忘了吃粽子、喝雄黄酒、赏龙舟",
    "粽子吃太多了，肚子不太舒服", "天气有点凉了，再过几天就是中秋节了",
    "人有悲欢离合，月有阴晴圆缺，中秋节快乐", "中秋又过了，今年有赏到月亮吗?",
}};
const TextArray<16> NpcChatLinesSpring = {{
    "春天的天气真暖和，是个游山玩水的好天气", "春天百花齐放，别忘了停下脚步来欣赏风景",
    "已经春天了，怎么还是有点冷", "最近天气不太稳定，各地都在打春雷",
    "好热的夏天呀，真想喝杯茶休息一下", "夏天还是要到海边看星星最好呀",
    "炎炎夏日，好想找个地方小睡一番", "今天是阳光普照的好天气，趁机会把自己晒黑",
    "已经秋天了，难怪有点寒意", "今年的枫叶很漂亮哦，要不要一起去赏枫",
    "秋天到了，记得出门多带件衣服", "秋风清，秋月明，又到中秋了", "快下雪了，天气会越来起冷",
    "这么冷的天气，老天爷真是不给人好日子过", "手都快冻僵了，快到京城喝杯热酒暖暖身子",
    "冬季万物凋零，令人感叹人生的无奈、世道的无情呀",
}};
const TextArray<4> NpcChatLinesMartial = {{
    "武学之道，永无止尽，必须时时修练", "沧岚武林中，卧虎藏龙，谁也不敢自称武功天下第一",
    "传说中，数百年前有一位号称剑魔的独孤求败高人，打遍天下无敌手",
    "听说有位精通奇门五行的武学高人住在东方海上孤岛",
}};
const TextArray<49> ParrotLines = {{
    "你好！你好！", "", "", "", "", "", "", "我是最Q的Q宝，要多多爱护我喔！", "", "", "", "", "",
    "", "好想出去玩！", "", "", "", "", "", "", "呜~~呜~~呜~~主人都欺负我！", "", "", "", "", "",
    "", "我病了！我觉得好难过喔！", "", "", "", "", "", "", "我好饿！我好饿！", "", "", "", "", "",
    "", "？？？", "呀～呀～呀～", "汪！汪！汪！", "沙..沙..沙...", "吼！！！", "叽！吱！叽！",
    "嘶～嘶～嘶～",
}};
const TextArray<2> DestinyWeaponMenu = {{
    "制作天命武器", "强化天命武器",
}};
const TextArray<3> PlaceRankNames = {{
    "冠军", "亚军", "季军",
}};
const TextArray<3> LeaderTitleNames = {{
    "武林盟主", "武林霸主", "武林少主",
}};

// Own character
const TextArray<13> LifeSkillNamesFull = {{
    "伐木", "工匠", "织布", "裁缝", "猎人", "采矿", "炼铁", "铸剑", "农夫", "捕鱼", "厨师",
    "载重", "出游",
}};

// Scene and map events
// Entry 3 had lost its second character; it is the port name used by the station lists.
const TextArray<12> RegionNames = {{
    "野外", "大漠", "艋舯", "赤嵌", "东北", "农田", "西伯利亚", "云南", "新疆", "外国市集",
    "苗族市集", "回族市集",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<6> EntryConditionNotes = {{
    "不可组队", "", "", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<462> MapNames = {{
    "高昌", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<27> ToolSetNames = {{
    "进阶渔夫工具组", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "",
}};
const TextArray<9> SceneRestrictionParts = {{
    "此场景无法", "组队", "PK", "切磋", "交易", "使用挪动仪", "使用凌波微步", "抓拿公敌",
    "叫战",
}};
const TextArray<2> TokenNames = {{
    "根骨令牌", "胆识令牌",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<5> ConfessionMenu = {{
    "您要使用下列哪一项功能", "", "", "", "",
}};
const TextArray<2> HeavenWeaponMenu = {{
    "制作天勤武器", "强化天勤武器",
}};

// Main game windows
// only the first entry is known; the others are data still to be supplied
const TextArray<51> PlaceNames = {{
    "高昌", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "",
}};
const TextArray<16> VillageNames = {{
    "百花村", "雁阳村", "绿柳村", "剑芫村", "怀湘村", "天禄村", "梅村", "欣合村", "大理镇",
    "京城小镇", "西夏镇", "扬州小镇", "沁扬村", "码头", "青郎村", "莞香镇",
}};
const TextArray<7> MartialTeachingMenu = {{
    "武功传授", "武功条件", "收徒", "寄警告函", "取消警告", "开除徒弟", "徒弟查询",
}};
const TextArray<2> PlayerPickMenu = {{
    "直接点选玩家", "输入玩家名字",
}};
const TextArray<4> GunColumnLabels = {{
    "枪枝名称", "装弹数量", "目前弹量", "剩余空间",
}};
const TextArray<2> StorageKindNames = {{
    "存放钱庄", "存放保险箱",
}};
const TextArray<2> PrizeColumnLabels = {{
    "奖品", "所需点数",
}};
const TextArray<4> MonsterKindNames = {{
    "盗贼", "妖物", "黄金猪", "鬼怪",
}};
const TextArray<4> TitleThresholds = {{
    "0", "1260", "900", "540",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<160> NameCharacters = {{
    "夫", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
}};
const TextArray<3> ShopColumnLabels = {{
    "物品名称", "所需点数", "身上数量",
}};
const TextArray<3> SectAllianceNames = {{
    "千峰问道", "日月神教", "五毒教",
}};
const TextArray<11> OfficialRankNames = {{
    "无", "上将军", "大将军", "统军", "骁卫", "都事", "参军事", "典军", "中郎将", "中郎",
    "百夫长",
}};
const TextArray<3> FameLabels = {{
    "声望值", "官衔", "学识点数",
}};
const TextArray<11> LifeSkillNamesShort = {{
    "伐木", "工匠", "织布", "裁缝", "猎人", "采矿", "打铁", "铸剑", "农夫", "捕鱼", "厨师",
}};
const TextArray<28> ConditionNames = {{
    "", "醉", "内伤", "麻痹", "走火入魔", "中毒", "封穴", "气血失调", "流血", "昏迷", "混乱",
    "玉蜂毒", "生死符", "毒量", "毒等级", "无力", "赤炼毒", "豹胎易筋丸", "七心海棠毒",
    "寒冰毒", "情花毒", "冻伤", "烧伤", "重创", "呕血", "血流不止", "毒气攻心", "寒毒",
}};
const TextArray<2> MazeToolNamesA = {{
    "无敌落跑鞋", "避晕药",
}};
const TextArray<2> MazeToolNamesB = {{
    "迷宫记录仪", "无敌落跑鞋",
}};
const TextArray<17> WeaponFamilyNames = {{
    "刀法", "枪法", "剑法", "鞭法", "棍法", "内功", "刺术", "轻功", "毒术", "医术", "阵法",
    "搏击格斗", "闪躲纵跃", "拆招卸力", "暗器", "特殊技巧", "绝学",
}};
const TextArray<4> ChatChannelNamesShort = {{
    "千里传音", "桌频交谈", "队伍交谈", "点人密频",
}};
const TextArray<8> ChatChannelNames = {{
    "千里传音", "传音入密", "轻声细语", "门派交谈", "组织交谈", "队伍交谈", "好友交谈",
    "客服中心",
}};
const TextArray<14> HelpTopicNames = {{
    "注意事项", "新手说明", "门派介绍", "武功介面", "装备介面", "指令介面", "系统介面",
    "学习武功", "生活技能", "安全交易", "商店买卖", "物品拍卖", "组织说明", "拜师创派",
}};
const TextArray<13> ChatChannelNamesMenu = {{
    "千里传音", "传音入密", "轻声细语", "门派交谈", "组织交谈", "队伍交谈", "好友交谈",
    "拒听名单", "设定好友名单", "查看线上好友", "切换频道", "设定切换频道", "天外飞仙",
}};
const TextArray<31> ActionCommandNames = {{
    "PK战斗", "评估", "求救", "叫战", "切磋", "多方参战", "参战", "观战", "组织队伍", "招募队员",
    "逐出队伍", "脱离队伍", "解散队伍", "威吓", "捉拿公敌", "乞讨", "小队康乐活动之一", "Q宝状态",
    "Q宝交易", "佣兵属性", "化缘", "娱乐场", "拒收名单", "恩爱", "雇用脚夫(仆人)",
    "取消雇用脚夫(仆人)", "雇用书僮", "取消雇用书僮", "镶嵌", "家的状态", "缴房屋税",
}};
const TextArray<31> ActionButtonKeys = {{
    "btn015", "btn016", "btn017", "btn019", "btn026", "btn139", "btn028", "btn131", "btn021",
    "btn022", "btn023", "btn024", "btn025", "btn027", "btn138", "btn142", "btn137", "btn158",
    "btn157", "btn146", "btn159", "btn169", "btn121", "btn179", "btn185", "btn186", "btn191",
    "btn192", "btn187", "btn161", "btn162",
}};
const TextArray<26> EmoteNames = {{
    "生气", "脸红", "大家再见", "掌声鼓励", "哭天喊地", "昏倒", "安安", "欢天喜地", "照过来",
    "不怀好意", "踹一脚", "征求男友", "征求女友", "猪头", "嘟嘴", "想吐", "非常痛苦", "害羞",
    "叹气", "偷笑", "伤心啜泣", "含情脉脉", "哈哈大笑", "耍狠", "想睡觉", "恭喜",
}};
const TextArray<29> OrganisationCommandNames = {{
    "推举帮主", "创立组织", "订立组织规定", "让位给其他人", "宣战", "求援", "谈和", "缔结同盟",
    "解除同盟", "指定位阶", "提钱", "寄信给全组织人员", "赠与封号", "招收帮众", "开除帮众", "捐钱",
    "脱离组织", "罢免现任帮主", "取消罢免帮主", "查看组织上线人员", "查询组织所有名单",
    "查看组织干部", "组织情报", "捐献物资", "总坛布置", "查询总坛物品", "组织合并", "组织解散",
    "设定收购金额",
}};
const TextArray<12> ChatSwitchOnLabels = {{
    "千里传音 开", "天外飞仙 开", "传音入密 开", "门派交谈 开", "组织交谈 开", "队伍交谈 开",
    "轻声细语 开", "拍卖资讯 开", "字花频道 开", "情话绵绵 开", "好友交谈 开", "祈愿天灯 开",
}};
// Entry 10 had come through as Big5 bytes read as GBK; restored to match its "on" label.
const TextArray<12> ChatSwitchOffLabels = {{
    "千里传音 关", "天外飞仙 关", "传音入密 关", "门派交谈 关", "组织交谈 关", "队伍交谈 关",
    "轻声细语 关", "拍卖资讯 关", "字花频道 关", "情话绵绵 关", "好友交谈 关", "祈愿天灯 关",
}};
const TextArray<32> SettingOnLabels = {{
    "切磋叫战 开", "接受参战 开", "加入组织 开", "加入队伍 开", "显示人名 开", "遗物漂浮 开",
    "情感指令 开", "安全交易 开", "技能称号 开", "战斗快捷 开", "建立默契 开", "武功光影 开",
    "显示天灯 开", "组织合并 开", "Q 宝交易 开", "战斗门技 开", "Q 宝邮件 开", "点人密频 开",
    "Q 宝观摩 开", "师徒关系 开", "自动连线 开", "NPC 特技 开", "全萤幕模式", "自动天书 开",
    "脚夫合成 开", "原料筛选 开", "讯息开关 开", "门派并派 开", "损血显示 开", "人物置中 开",
    "损益效果 图", "总坛光影 开",
}};
const TextArray<32> SettingOffLabels = {{
    "切磋叫战 关", "接受参战 关", "加入组织 关", "加入队伍 关", "显示人名 关", "遗物漂浮 关",
    "情感指令 关", "安全交易 关", "技能称号 关", "战斗快捷 关", "建立默契 关", "武功光影 关",
    "显示天灯 关", "组织合并 关", "Q 宝交易 关", "战斗门技 关", "Q 宝邮件 关", "点人密频 关",
    "Q 宝观摩 关", "师徒关系 关", "自动连线 关", "NPC 特技 关", "视窗模式", "自动天书 关",
    "脚夫合成 关", "原料筛选 关", "讯息开关 关", "门派并派 关", "损血显示 关", "人物置中 关",
    "损益效果 字", "总坛光影 关",
}};
const TextArray<10> PowerShareLabels = {{
    "一成功力", "二成功力", "三成功力", "四成功力", "五成功力", "六成功力", "七成功力",
    "八成功力", "九成功力", "十成功力",
}};
const TextArray<16> VirtueNames = {{
    "佛法", "侠义", "断恶", "养生", "清心", "儒风", "慈悲", "威吓", "定性", "谄媚", "乞讨",
    "奇门", "教义", "尚武", "三圣", "博学",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<5> TopUpMenu = {{
    "·ATM购点", "", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<4> TopUpNoticeLines = {{
    "注意事项：", "", "", "",
}};
const TextArray<5> PlaceLabels = {{
    "第1名:", "第2名:", "第3名:", "自 己:", "从缺",
}};
const TextArray<2> InlayKindNames = {{
    "武防镶嵌", "石头强化",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<2> ContestBattleNotes = {{
    "武林大会中无法交战", "",
}};
const TextArray<12> PracticeCommandNames = {{
    "修炼内力1", "练习武功", "设定内力成数", "施展内功", "建立默契", "取消默契", "培养感情",
    "制作生死符或寒冰生死符", "解生死符或寒冰生死符", "制作玄冰生死符", "解玄冰生死符", "自宫",
}};
const TextArray<12> GameButtonKeys = {{
    "btn030", "btn031", "btn032", "btn033", "btn133", "btn134", "btn135", "btn155", "btn156",
    "btn155", "btn156", "btn166",
}};
const TextArray<25> SocialCommandNames = {{
    "背叛师门", "更改外号", "拍卖", "删除角色", "安全交易", "授权捡取遗物物品", "新手说明", "充值",
    "查询剩余点数", "寄喜帖", "查询死亡公告", "查询拍卖物品", "寄信给客服中心", "音乐选单",
    "商城交易", "娱乐币兑换", "每日登入好礼", "兑换选单", "贴心提醒", "积分兑奖", "简/繁转换",
    "光影信息", "系统背包", "内挂", "丹药时效显示",
}};
const TextArray<25> ActionButtonKeysB = {{
    "btn067", "btn090", "btn091", "btn092", "btn114", "btn110", "btn112", "btn117", "btn122",
    "btn140", "btn168", "btn079", "btn178", "btn184", "kbtn001", "ExBonus", "btn145", "outfort",
    "btn190", "btn193", "move457", "btn167", "btn145", "btn122", "btn167",
}};

// Inventory and item use
const TextArray<26> BasicArtNames = {{
    "基本刀法", "基本枪法", "基本剑法", "基本鞭法", "基本棍法", "基本内功", "基本刺术",
    "基本身法", "基本毒术", "基本医术", "基本阵法", "搏击格斗", "闪躲踪跃", "拆招卸力",
    "基本暗器", "读书识字", "臂力", "胆识", "悟性", "福缘", "定力", "机敏", "根骨", "名声",
    "江湖历练", "实战经验",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<4> FoodEffectNotes = {{
    "吃了法国面包 饱食度将维持一天", "", "", "",
}};
const TextArray<2> ManualKindNames = {{
    "秘本", "宝典",
}};
const TextArray<4> ReagentMenu = {{
    "1. 雄黄", "2. 中华彩晶", "3. 暴风石", "4. 召回",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<4> SeriesPillActiveNotes = {{
    "烈日丹药效中...", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<17> PillActiveNotes = {{
    "自修加倍丹药效中...", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<17> PillStartNotes = {{
    "自修加倍丹药效开始", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
}};
const TextArray<9> EquipSlotNames = {{
    "头盔", "颈", "衣服", "披风", "左手", "右手", "护腕", "戒子", "靴子",
}};
const TextArray<6> WeaponNames = {{
    "昊天爪", "雪饮刀", "湛蓝长矛", "天澄剑", "冷凝鞭", "神木仗",
}};
const TextArray<7> AilmentNames = {{
    "无", "无力", "流血", "内伤", "封穴", "麻痹", "混乱",
}};
const TextArray<19> ItemMartialArtNames = {{
    "野球拳", "降龙十八掌", "独孤九剑奥义", "六脉神剑", "打狗棒法", "胡家刀法", "金刚伏魔鞭法",
    "黯然销魂掌", "真．辟邪剑法", "西毒杖法", "金蛇剑法", "杨家霸王枪", "冰蚕掌法", "大金刚掌",
    "火焰刀法", "太极拳奥义", "白蟒鞭法", "逍遥御风诀", "金刚不坏神功",
}};
const TextArray<8> PoisonItemNames = {{
    "物品毒", "豹胎易筋丸", "七心海棠", "三尸脑神丹", "情花", "背酥清风", "七心海棠蜡烛",
    "玉蜂针",
}};
const TextArray<7> CharacterStatLabels = {{
    "臂力:", "胆识:", "悟性:", "福缘:", "定力:", "机敏:", "根骨:",
}};
const TextArray<2> EffectStateLabels = {{
    "效果已启用", "效果未启用",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<3> AncientWeaponNotes = {{
    "尚未装备上古武器", "", "",
}};
const TextArray<2> LevelEffectLabels = {{
    "等级:", "效果:",
}};
const TextArray<10> PercentLabels = {{
    "4%", "8%", "12%", "16%", "20%", "24%", "28%", "36%", "44%", "60%",
}};

// Feature message handlers
// only the first entry is known; the others are data still to be supplied
const TextArray<4> HouseDoorNotes = {{
    "你已经把1楼房子的门打开", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<2> HouseRentResultNotes = {{
    "租贷人已同意 此房屋已租贷成功", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<4> HouseRentRefusalNotes = {{
    "你不是屋主 无法出租此屋", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<2> HouseBuyFailureNotes = {{
    "你的金钱不足, 购买失败", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<4> PlotTaxNotes = {{
    "你已成功缴纳地税", "", "", "",
}};
const TextArray<2> MoneyDestinationSuffixes = {{
    "两加到你身上", "两加到钱庄",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<2> PlotSaleResultNotes = {{
    "已同意 此空地已成功卖出", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<2> ChessBoardPriceNotes = {{
    "设定棋盘价格成功 一次", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<2> BedPriceNotes = {{
    "设定床的价格成功 一次", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<7> PetBusyNotes = {{
    "你的宠物正在贩卖物品", "", "", "", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<2> PetCourierNotes = {{
    "的Q宝托送东西给你", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<5> MasterReplyNotes = {{
    "对方愿意收你为徒", "", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<5> ApprenticeReplyNotes = {{
    "对方愿意拜你为师", "", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<2> RepairAgreeNotes = {{
    "对方已同意要修复", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<2> RepairCancelNotes = {{
    "对方已取消要修复", "",
}};
const TextArray<2> RestoreResultNotes = {{
    "还原成功", "还原失败",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<4> SeriesPillStartNotes = {{
    "烈日丹药效开始 日防加200", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<4> SeriesPillEndNotes = {{
    "烈日丹药效结束", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<5> CardSaleNotes = {{
    "储值卡贩卖成功", "", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<2> CardCancelNotes = {{
    "取消贩卖储值卡成功", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<2> CardBuyNotes = {{
    "购买储值卡成功", "",
}};
const TextArray<8> TrapEffectNames = {{
    "狂暴", "超狂暴", "铁甲", "超铁甲", "无敌", "无状态", "隐身", "恢复",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<110> ChildActionLines = {{
    "在旁边安静地看着，一脸惹人疼爱的样子", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "",
}};
const TextArray<2> OfflinePracticeNotes = {{
    "设定成功", "设定失败",
}};
const TextArray<2> ConversionNotes = {{
    "转换成功", "转换失败",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<2> CoreGainNotes = {{
    "获得一颗五行内丹", "",
}};
const TextArray<2> BankLockNotes = {{
    "钱庄已开锁", "钱庄已上锁",
}};
const TextArray<2> ConfessionPromptParts = {{
    "是否接受", "告白",
}};
const TextArray<19> TrapNames = {{
    "陷阱-封穴", "陷阱-流血", "陷阱-中毒", "陷阱-内伤", "无敌", "超狂暴", "超铁甲", "双倍",
    "恢复", "隐身", "狂暴", "铁甲", "集体封穴", "随机传送", "加倍术", "强身术", "弱甲术",
    "气疗术", "定身术",
}};

}  // namespace qc
