// The constant text arrays, part of the catalog (see game_texts.h).
#include "engine/texts/game_texts.h"

namespace qc {

// List pop-ups and purpose dialogs
const TextArray<22> CraftToolNames = {{
    "斧头", "烧炭炉", "锯子", "刨刀", "纺纱", "织布", "针线包", "", "烤炉", "", "十字搞",
    "采砂器", "打铁锤", "", "打铁锤", "", "锄头", "", "钓竿", "渔网", "锅子", "蒸笼",
}};
const TextArray<2> StorageRightsMenu = {{
    "领取物品", "删除授权人",
}};
const TextArray<4> ItemClassNames = {{
    "武器", "防具", "其他", "原料",
}};
const TextArray<5> SectRuleNames = {{
    "PK 值", "同门相残", "不准吃荤", "煞气", "善恶值",
}};
const TextArray<20> RankingNames = {{
    "十大恶人", "十大善人", "十大首富", "十大名人", "十大高手", "十大逃犯", "十大组织",
    "十大历练", "十大导师", "十大伐木", "十大工匠", "十大织布", "十大裁缝", "十大猎人",
    "十大采矿", "十大打铁", "十大铸剑", "十大农夫", "十大捕鱼", "十大厨师",
}};
const TextArray<16> SectNamesSpaced = {{
    "少 林 派", "武 当 派", "峨 嵋 派", "华 山 派", "恒 山 派", "全 真 教", "古 墓 派",
    "血 刀 门", "星 宿 派", "灵 鹫 宫", "丐    帮", "桃 花 岛", "明    教", "大理段氏", "昆仑",
    "逍遥派",
}};
const TextArray<2> KillNoticeNames = {{
    "被杀公告", "杀人公告",
}};
const TextArray<2> PlayTimeQueries = {{
    "查询防沉迷系统累积时间", "查询离线自修剩余时间  ",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<3> ConfessionNotes = {{
    "您的条件不符合，请参考月老的刊登告白教学。", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<4> ConfessionResultNotes = {{
    "删除成功", "", "", "",
}};
const TextArray<2> ConfessionBoardTitles = {{
    "告白排行榜", "告白名单",
}};
const TextArray<3> ConfessionColumnLabels = {{
    "告白者", "对象", "人气",
}};
const TextArray<5> ConfessionFieldLabels = {{
    "告白者：", "对象 ： ", "内容：", "标题：", " 的回覆：",
}};
const TextArray<3> ConfessionCheerParts = {{
    "确定要为", "加油？", "需要手续费1万两",
}};
const TextArray<7> AttributePointHelp = {{
    "每1点增加角色物理攻1", "每1点增加角色物理防1", "每10点增加角色爆击率1%", "每10点增加角色闪避率1%",
    "每10点增加角色反击率1%", "每10点增加自修所获得的熟练度+1", "每10点增加任一属性1点",
}};

// Martial arts
// In the order of the learning conditions (the basic arts, then the attributes, fame and
// the two experiences); entry 12 says "闪躲跳跃" where the condition's caption says "闪躲踪跃".
const TextArray<26> BasicArtLevelNotes = {{
    "你设定基本刀法的级数不能大于自己的级数",
    "你设定基本枪法的级数不能大于自己的级数",
    "你设定基本剑法的级数不能大于自己的级数",
    "你设定基本鞭法的级数不能大于自己的级数",
    "你设定基本棍法的级数不能大于自己的级数",
    "你设定基本内功的级数不能大于自己的级数",
    "你设定基本刺术的级数不能大于自己的级数",
    "你设定基本身法的级数不能大于自己的级数",
    "你设定基本毒术的级数不能大于自己的级数",
    "你设定基本医术的级数不能大于自己的级数",
    "你设定基本阵法的级数不能大于自己的级数",
    "你设定搏击格斗的级数不能大于自己的级数",
    "你设定闪躲跳跃的级数不能大于自己的级数",
    "你设定拆招卸力的级数不能大于自己的级数",
    "你设定基本暗器的级数不能大于自己的级数",
    "你设定读书识字的级数不能大于自己的级数",
    "你设定臂力的级数不能大于自己的级数",
    "你设定胆识的级数不能大于自己的级数",
    "你设定悟性的级数不能大于自己的级数",
    "你设定福缘的级数不能大于自己的级数",
    "你设定定力的级数不能大于自己的级数",
    "你设定机敏的级数不能大于自己的级数",
    "你设定根骨的级数不能大于自己的级数",
    "你设定名声的级数不能大于自己的级数",
    "你设定江湖历练的级数不能大于自己的级数",
    "你设定实战经验不能大于自己的实战经验",
}};
const TextArray<10> SkillFamilyShortNames = {{
    "毒", "医", "刀", "剑", "拳掌", "鞭", "棍", "刺术", "暗器", "枪",
}};
const TextArray<12> ClassicScriptureNames = {{
    "太玄经", "易筋经", "洗髓经", "神照经", "北冥神功", "先天功", "蛤蟆功", "小无相功",
    "龙象般若功", "逆行经脉", "九阳真气", "真.九阴真经",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<120> MartialFramePictureKeys = {{
    "100602A", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "",
}};
const TextArray<15> BasicArtNamesShort = {{
    "基本刀法", "基本枪法", "基本剑法", "基本鞭法", "基本棍法", "基本内功", "基本刺术",
    "基本身法", "基本毒术", "基本医术", "基本阵法", "搏击格斗", "闪躲纵跃", "拆招卸力",
    "基本暗器",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<120> MoveNames = {{
    "行云流水", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<138> MoveFullNames = {{
    "降龙十八掌之亢龙有悔", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "",
}};
const TextArray<21> SupremeArtNames = {{
    "乾坤大挪移", "沾衣十八跌", "葵花宝典", "双手互搏", "金钢护体神功", "浑沌一气", "佛顶金光",
    "魁星踢斗", "古墓清心诀", "天外飞龙", "菩萨印", "浴血纵横", "绝顶化攻术", "春风化雨",
    "铁布衫", "斗转星移", "圣火令神功", "东风绝技", "先天一阳功", "迅雷疾电", "摄心术",
}};

// Battle rules, grid and AI
const TextArray<35> BattleCommandNames = {{
    "", "移动(W)", "一般攻击(A)", "特殊攻击(S)", "暗器(T)", "毒术(P)", "医疗(M)", "防御(G)",
    "闪躲", "养精蓄锐(R)", "逃跑(E)", "自动", "装备", "武功", "系统", "属性", "阵法(D)",
    "内功(I)", "轻功(J)", "封穴(H)", "驯服", "佣兵", "提升攻击力", "提升防御力", "回复气,内力",
    "提升闪避率", "", "绝学(F)", "『 人斩数 』", "", "跌(Z)", "留(X)", "召(C)", "酬(V)",
    "和平(L)",
}};
const TextArray<3> SiegeCommandNames = {{
    "撞击城墙(A)", "放置炸弹(S)", "引爆(T)",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<9> AutoBattleNotesA = {{
    "无法于总坛内使用自动功能", "", "", "", "", "", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<25> AutoBattleNotesB = {{
    "尚未勾选武功或手上武器不符", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "",
}};

// Battle screen and battle link
const TextArray<12> BattlePillNames = {{
    "狂暴丹", "铁甲丸", "鸡精", "马力达", "活力颂", "虎力士", "续命八丸", "不平衡慢跑鞋",
    "普通炸弹", "火龙", "落石", "尖刺",
}};
const TextArray<4> BombNames = {{
    "特制炸弹", "疯狂炸弹", "遥控炸弹", "普通炸弹",
}};
const TextArray<14> InnerPowerEffectNames = {{
    "九阳真气[回复]", "真.九阴真经[命中]", "小无相功[命中]", "", "太玄经[倍伤]", "神照经[吸血]",
    "龙象般若功[狂暴]", "先天功[铁甲]", "易筋经[无敌]", "北冥神功[化血]", "洗髓经[反伤]",
    "蛤蟆功[毒气攻心]", "北冥神功[化内]", "天长地久不老长春功[吸血]",
}};
const TextArray<3> InjuryNames = {{
    "重创「轻伤」", "重创「重伤」", "重创「骨折」",
}};
const TextArray<11> MartialArtNamesA = {{
    "降龙十八掌", "野球拳", "黯然消魂掌", "独孤九剑奥义", "真辟邪剑法", "金蛇剑法", "胡家刀法",
    "打狗棒法", "西毒杖法", "六脉神剑", "金刚伏魔鞭法",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<74> AttributeNames = {{
    "攻击力", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "",
}};
const TextArray<7> BuffNames = {{
    "无敌", "超狂暴", "超铁甲", "双倍", "狂暴", "铁甲", "效果结束",
}};

// War mode
const TextArray<6> WarUnitStatLabels = {{
    "伤害:", "装甲:", "力量:", "灵活:", "智慧:", "状态:",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<52> WarHeroNames = {{
    "随机英雄", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "",
}};
const TextArray<8> WarHotkeyLetters = {{
    "S", "D", "F", "G", "A", "W", "B", "O",
}};
const TextArray<18> WarHeroPictureKeys = {{
    "Dota54", "Dota57", "Dota58", "war19_02", "war19_04", "war19_03", "Dota50", "Dota114",
    "Dota53", "Dota51", "Dota55", "Dota56", "Dota52", "Dota49", "Dota113", "war19_05",
    "Dota112", "Dota116",
}};
// texts still to be supplied; one of them reads "号令你的部队前往指定地区，并忽略敌方部队与攻击。"
const TextArray<4> WarCommandHelp = {{
    "", "", "", "",
}};
const TextArray<4> WarCommandNames = {{
    "攻击", "移动", "停止", "英雄能力",
}};
const TextArray<12> WarMapPictureKeys = {{
    "Dota_Jm", "Dota_J1", "Dota_J2", "Dota_J3", "Dota_J4", "Dota_J5", "Dota_J6", "Dota_J7",
    "Dota_J8", "Dota_J9", "Dota_J10", "Dota_J11",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<48> WarSkillDescriptionsA = {{
    "范围内友军增加攻击力。", "伤害敌军，或治愈友军。", "范围内友军增加命中率。", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<12> WarSkillDescriptionsB = {{
    "攻击前方三格，并短暂封穴。", "瞬间移动到指定的地点。", "", "", "", "", "", "", "", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<100> WarSkillDescriptionsC = {{
    "攻击时附加毒伤。", "放出一只毒蛇攻击目标使敌人中毒。", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<44> WarSkillDescriptionsD = {{
    "攻击时附加毒伤。", "放出一只毒蛇攻击目标使敌人中毒。", "", "", "增加防御力。", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "",
}};

// Player economy
const TextArray<4> StallMenu = {{
    "设定价格", "设定叫卖对话", "摆设摊位", "收起摊位",
}};
const TextArray<5> StallCallLabels = {{
    "第一句：", "第二句：", "第三句：", "第四句：", "第五句：",
}};

// Life skills, crafting and services
const TextArray<11> LifeSkillNames = {{
    "伐木", "工匠", "织布", "裁缝", "猎人", "采矿", "炼铁", "铸剑", "农夫", "捕鱼", "厨师",
}};
const TextArray<6> BankMenu = {{
    "1. 我想把辛苦赚的钱存起来.", "2. 我想提领一些现金.", "3. 我想寄放物品到钱庄",
    "4. 我想领取寄放的物品", "5. 我想汇钱给别人", "6. 我想要离开",
}};
const TextArray<5> GunInfoLabels = {{
    "枪枝名称: ", "攻击范围: ", "剩余弹量: ", "目前弹量: ", "剩余空间: ",
}};
const TextArray<30> SunStoneNames = {{
    "日烁石", "日耀石", "日辉石", "日影石", "日彩石", "日夕石", "日雨石", "日云石", "日露石",
    "日雾石", "日冰石", "日霜石", "日雪石", "日电石", "日雷石", "珀日石", "□日石", "□日石",
    "瑜日石", "瑶日石", "玑日石", "璃日石", "璀日石", "璨日石", "璐日石", "璞日石", "珞日石",
    "璇日石", "玲日石", "珑日石",
}};
const TextArray<30> MoonStoneNames = {{
    "月烁石", "月耀石", "月辉石", "月影石", "月彩石", "月夕石", "月雨石", "月云石", "月露石",
    "月雾石", "月冰石", "月霜石", "月雪石", "月电石", "月雷石", "珀月石", "□月石", "□月石",
    "瑜月石", "瑶月石", "玑月石", "璃月石", "璀月石", "璨月石", "璐月石", "璞月石", "珞月石",
    "璇月石", "玲月石", "珑月石",
}};
const TextArray<30> StarStoneNames = {{
    "星烁石", "星耀石", "星辉石", "星影石", "星彩石", "星夕石", "星雨石", "星云石", "星露石",
    "星雾石", "星冰石", "星霜石", "星雪石", "星电石", "星雷石", "珀星石", "□星石", "□星石",
    "瑜星石", "瑶星石", "玑星石", "璃星石", "璀星石", "璨星石", "璐星石", "璞星石", "珞星石",
    "璇星石", "玲星石", "珑星石",
}};
const TextArray<30> SunWoodNames = {{
    "日杨木", "垂日木", "埠日木", "噬日硬木", "三出□日木", "白日木", "勾边黑日木", "藏日木",
    "日桐木", "九节日木", "纯白日木", "盖日榉木", "悬日无花木", "无日火刺木", "黄花岁日木",
    "日澈榆木", "揽日桔木", "接日斑点瑰木", "红日桧木", "日果变叶木", "洋日槐木", "刺日木",
    "盘日樟木", "皱叶日杉木", "包花□日木", "破日岑木", "虚日□木", "环日□木", "狩荚莠日柏木",
    "乌日铁木",
}};
const TextArray<30> MoonWoodNames = {{
    "月杨木", "垂月木", "埠月木", "噬月硬木", "三出□月木", "白月木", "勾边黑月木", "藏月木",
    "月桐木", "九节月木", "纯白月木", "盖月榉木", "悬月无花木", "无月火刺木", "黄花岁月木",
    "月澈榆木", "揽月桔木", "接月斑点瑰木", "红月桧木", "月果变叶木", "洋月槐木", "刺月木",
    "盘月樟木", "皱叶月杉木", "包花□月木", "破月岑木", "虚月□木", "环月□木", "狩荚莠月柏木",
    "乌月铁木",
}};
const TextArray<30> StarWoodNames = {{
    "星杨木", "垂星木", "埠星木", "噬星硬木", "三出□星木", "白星木", "勾边黑星木", "藏星木",
    "星桐木", "九节星木", "纯白星木", "盖星榉木", "悬星无花木", "无星火刺木", "黄花岁星木",
    "星澈榆木", "揽星桔木", "接星斑点瑰木", "红星桧木", "星果变叶木", "洋星槐木", "刺星木",
    "盘星樟木", "皱叶星杉木", "包花□星木", "破星岑木", "虚星□木", "环星□木", "狩荚莠星柏木",
    "乌星铁木",
}};
const TextArray<30> FishNames = {{
    "巨鳞甲鱼", "虎斑曳尾雕", "勾尾刺□", "短吻食人鱼", "细骨鳕鱼", "彩面鲶鱼", "钳嘴鱼",
    "披甲旗鱼", "七星电鳗", "泪斑吴郭鱼", "刺皮海马", "八脚鱼", "咸水河豚", "虎爪蟹",
    "棱星牡蛎", "毒鳌龙虾", "长尾硬皮鲨", "扇叶螺", "刀鳍鲽鱼", "食虎鲨", "红星狮子鱼",
    "红眼细尾鳟", "钜鹊蚵", "吻刺背海马", "石头鱼", "叩头梭鱼石", "牛角螯蟹", "散樱海星",
    "坚嘴马林鱼", "褐腹鲭鱼",
}};
const TextArray<11> AdvancedLifeSkillNames = {{
    "进阶伐木", "进阶工匠", "进阶织布", "进阶裁缝", "进阶猎人", "进阶采矿", "进阶炼铁",
    "进阶铸剑", "进阶农夫", "进阶捕鱼", "进阶厨师",
}};
const TextArray<2> JewelleryKindNames = {{
    "戒子", "项炼",
}};
const TextArray<8> SeriesAttackNames = {{
    "日攻", "月攻", "星攻", "日防", "月防", "星防", "攻", "防",
}};
// only the first two entries are known; the others are data still to be supplied
const TextArray<30> SunSeedNames = {{
    "拨日草种子", "阳日草种子", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<30> MoonSeedNames = {{
    "拨月草种子", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<30> StarSeedNames = {{
    "拨星草种子", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<6> VirtualTreasureLevels = {{
    "第一级虚拟宝物", "第二级虚拟宝物", "第三级虚拟宝物", "第四级虚拟宝物", "第五级虚拟宝物", "第六级虚拟宝物",
}};
const TextArray<3> AlchemyHelpLines = {{
    "1.想要学习炼金术，必须要到四座城的出生点附近找炼金术士并向其学习炼金术。",
    "2.炼金术分为炼丹药与炼器具两种，两种都能炼制出虚拟宝物，但是一个人只能选择其中一种修炼。",
    "3.由于炼制宝物不易，所以每炼制一次需要耗时游戏时间半个时辰，且每次炼制除了有机会炼制出宝物以外还能让熟练度有所增加。",
}};
const TextArray<17> PillEndNotes = {{
    "自修加倍丹药效结束", "海洋之心药效结束", "圣洁之心药效结束", "热血之心药效结束",
    "涌泉之心药效结束", "正露丸药效结束", "战斗狼烟药效结束", "朝阳无极丹药效结束",
    "烈阳乾坤丹药效结束", "炽阳扭转丹药效结束", "幸运之星药效结束", "无敌幸运之星药效结束",
    "自修加倍丹(大)药效结束", "无极武卷结束使用", "无极铠卷结束使用", "", "",
}};
const TextArray<7> StorageMenu = {{
    "1. 存放物品.", "2. 授权可领取物品的玩家.", "3. 取消授权可领取物品的玩家",
    "4. 领取其他玩家寄放的物品", "5. 查询已寄放物品", "6. 查询授权人名单", "7. 我想要离开",
}};
const TextArray<3> EscortMenu = {{
    "1. 我想托镖 可以帮我处理一下吗?", "2. 请问有托运给我的物品吗?", "3. 我想要离开",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<3> PracticeCraftNamesA = {{
    "练习日系进阶工匠", "练习月系进阶工匠", "练习星系进阶工匠",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<3> PracticeCraftNamesB = {{
    "练习日系进阶织布", "练习月系进阶织布", "练习星系进阶织布",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<3> PracticeCraftNamesC = {{
    "练习日系进阶裁缝", "练习月系进阶裁缝", "练习星系进阶裁缝",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<3> PracticeCraftNamesD = {{
    "练习日系进阶打铁", "练习月系进阶打铁", "练习星系进阶打铁",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<3> PracticeCraftNamesE = {{
    "练习日系进阶铸剑", "练习月系进阶铸剑", "练习星系进阶铸剑",
}};
const TextArray<11> ThirdLevelSkillNames = {{
    "三阶伐木", "三阶工匠", "三阶织布", "三阶裁缝", "三阶猎人", "三阶采矿", "三阶炼铁",
    "三阶铸剑", "三阶农夫", "三阶捕鱼", "三阶厨师",
}};
const TextArray<12> RepairCrystalNames = {{
    "冰系武器修复晶", "冰系防具修复晶", "冰系饰品修复晶", "日冰武器修复晶", "月冰武器修复晶",
    "星冰武器修复晶", "日冰防具修复晶", "月冰防具修复晶", "星系防具修复晶", "日系饰品修复晶",
    "月系饰品修复晶", "星系饰品修复晶",
}};

// Housing and headquarters
const TextArray<11> HqBuildingNames = {{
    "石墙", "木墙", "木制箭塔", "石制箭塔", "木制城门", "石制城门", "幡", "武器架", "木箭坑",
    "火龙阵", "落石海",
}};
const TextArray<9> HqPartNames = {{
    "石墙", "木柱", "箭塔", "火箭塔", "冰箭塔", "毒气柱", "喷火柱", "石门", "石柱",
}};
// Entry 21 had come through as Big5 bytes read as GBK ("圆椅" restored).
const TextArray<34> HqDecorationNames = {{
    "万岳字画", "苍松字画", "枫红字画", "万花朝宗毯", "格子地毯", "龙凤呈祥毯", "虎皮地毯",
    "棕熊皮地毯", "黑熊皮地毯", "长形屏风", "横形屏风", "单人床", "双人床", "矮几", "茶几",
    "长桌", "大理石长桌", "圆桌", "方桌", "竹制方桌", "圆椅", "方椅", "石制长椅", "木制长椅",
    "太师椅", "龙椅", "无锁柜子", "有锁柜子", "幡", "旗帜", "落地花瓶", "落地烛", "威风八面",
    "气震山河",
}};
const TextArray<2> HousePriceLabels = {{
    "房屋总价", "房屋头款",
}};
const TextArray<3> HouseGrantMenu = {{
    "1. 授权给组织所有人", "2. 输入被授权人姓名", "3. 查看授权名单",
}};
const TextArray<4> HouseRevokeMenu = {{
    "1. 取消授权给组织所有人", "2. 输入取消被授权人姓名", "3. 取消全部授权人(不含组织)",
    "4. 查看授权名单",
}};
const TextArray<2> HouseConfirmPrompts = {{
    "欲租贷请点选确定", "欲买此地请点选确定",
}};
// only the first seven entries (the sign choice) are known; the others are data still to be supplied
const TextArray<13> HouseSignMenu = {{
    "1. 门派招牌", "2. 武器店招牌", "3. 杂货店招牌", "4. 防具店招牌", "5. 木工所招牌", "6. 食堂招牌", "7. 不放置招牌",
    "", "", "", "", "", "",
}};
const TextArray<6> HouseRightsMenu = {{
    "1. 输入被授权人姓名", "2. 输入取消被授权人姓名", "3. 授权给组织所有人",
    "4. 取消授权给组织所有人", "5. 取消全部授权人使用", "6. 查看授权名单",
}};
const TextArray<2> HouseTradeCancelPrompts = {{
    "你确定要取消收购", "你确定要取消贩卖",
}};
const TextArray<2> HouseGrantStateNotes = {{
    "~你已经授权给你的组织~", "~你尚未授权给你的组织~",
}};
const TextArray<4> PlotMenu = {{
    "1. 我要卖掉此空地给系统", "2. 我要在此空地建造房子", "3. 我要缴纳此空地税",
    "4. 我要卖掉此空地给他人",
}};
const TextArray<30> FurnitureActionMenu = {{
    " 1. 喝酒", " 2. 点穴", " 3. 闪身", " 4. 下楼梯", " 5. 抓麻雀", " 6. 切纸", " 7. 抓毒物",
    " 8. 骑神雕", " 9. 绝情谷刺字", "11. 气功打鱼", "12. 采水果", "13. 捉蜜蜂", "14. 接人",
    "15. 游标逃跑", "16. 医病人", "18. 打穴", "19. 电流急急棒", "20. 对战方块", "21. 戒虫蛮",
    "22. 找玄铁令", "23. 找小泥偶", "24. 拼图", "25. 抓麻雀2代", "26. 切纸2代", "27. 刺苍蝇",
    "28. 比快刀", "29. 比内力", "30. 杀刺客", "31. 过河", "32. 找错误",
}};
const TextArray<22> FurnitureNames = {{
    "大型置物柜", "小型木柜", "大型书柜", "书架", "收购摊", "贩卖摊", "雕花木纹床", "木板床",
    "桧木装饰柜", "武器装饰柜", "锦缎屏风", "木制屏风", "红桧木桌", "杉松木桌", "红桧木椅",
    "杉松木椅", "镜子", "熊皮地毯", "格纹地毯", "翠绿瓷器", "柳树春秋", "围棋盘",
}};
const TextArray<8> FortressShortNames = {{
    "破军", "贪狼", "天魁", "艮山", "巽风", "光明顶", "大燕城", "五毒城",
}};
const TextArray<2> HqLayoutLabels = {{
    "储存总坛布置:", "读取总坛布置:",
}};

// Pets, social windows and tournaments
// By style 1-20.
const TextArray<20> HouseStyleDescriptions = {{
    "简单的村庄民房，共有两间厢房，空间大！",
    "简单的村庄民房，共有两间厢房，空间大！",
    "简陋的村庄小屋，无隔间，空间不大！",
    "简陋的村庄小屋，无隔间，空间不大！",
    "简陋的村庄小屋，无隔间，空间不大！",
    "简陋的村庄小屋，无隔间，空间不大！",
    "简单的村庄民房，共有两间厢房，空间大！",
    "简单的村庄民房，共有两间厢房，空间大！",
    "简陋的村庄小屋，无隔间，空间不大！",
    "简陋的村庄小屋，无隔间，空间不大！",
    "简陋的村庄小屋，无隔间，空间不大！",
    "豪华的楼房，分为两层楼，使用空间大！",
    "豪华的楼房，分为两层楼，使用空间大！",
    "舒适的城镇平房，无隔间，空间不大！",
    "舒适的城镇平房，无隔间，空间不大！",
    "舒适的城镇平房，无隔间，空间不大！",
    "豪华楼房，分为上、下两层楼，使用空间大！",
    "豪华楼房，分为上、下两层楼，使用空间大！",
    "舒适的城镇平房，无隔间，空间不大！",
    "舒适的城镇平房，无隔间，空间不大！",
}};
const TextArray<6> PetTradeActionNames = {{
    "贩卖物品", "购买物品", "寄放物品", "修复物品", "送东西", "寻人",
}};
const TextArray<6> PetNoSkillNotes = {{
    "没有贩卖物品的生活技能", "没有购买物品的生活技能", "没有寄放物品的生活技能", "没有修复物品的生活技能",
    "没有送东西的生活技能", "没有寻人的生活技能",
}};
const TextArray<6> PetTradeSkillNames = {{
    "贩卖物品技能", "购买物品技能", "寄放物品技能", "修复物品技能", "送东西技能", "寻人技能",
}};
const TextArray<6> NpcNamesGroup1 = {{
    "黄药师", "洪七公", "周伯通", "一灯大师", "张三丰", "郭襄",
}};
const TextArray<12> NpcNamesGroup2 = {{
    "杨过", "小龙女", "郭靖", "黄蓉", "张无忌", "赵敏", "周芷若", "小昭", "令狐冲", "任盈盈",
    "韦小宝", "双儿",
}};
const TextArray<13> NpcNamesGroup3 = {{
    "玄慈", "灭绝师太", "丘处机", "李莫愁", "岳不群", "宁中则", "定逸师太", "天山童姥",
    "丁春秋", "血刀老祖", "萧峰", "何太冲", "班叔娴",
}};
const TextArray<13> NpcNamesGroup4 = {{
    "青翼蝠王－韦一笑", "紫衫龙王－黛绮丝", "白眉鹰王－殷天正", "金毛狮王－谢逊", "南海鳄神", "叶二娘", "云中鹤",
    "田伯光", "鹤笔翁", "鹿杖客", "金轮法王", "陈玄风", "梅超风",
}};
// entries 1, 7 and 8 are still to be supplied
const TextArray<9> NpcNamesGroup5 = {{
    "", "客栈掌柜", "药局老板", "捕快", "驿站长", "工具商", "", "", "守卫",
}};
const TextArray<7> MaleHeroNames = {{
    "男主角1", "男主角2", "男主角3", "男主角4", "男主角5", "男主角6", "男主角7",
}};
const TextArray<6> FemaleHeroNames = {{
    "女主角1", "女主角2", "女主角3", "女主角4", "女主角5", "女主角6",
}};
const TextArray<2> TeamQueryMenu = {{
    "查询自己团队的比赛成员", "查询其他团队的比赛成员",
}};
const TextArray<4> PetCarryNotes = {{
    "宠物无足够负重！", "宠物生病了无法帮你背负物品！", "宠物太累了无法帮你背负物品！",
    "宠物难过中无法帮你背负物品！",
}};
const TextArray<6> PetErrandNames = {{
    "去城内购买物品", "去城内贩卖物品", "去钱庄寄放物品", "去钱庄修复物品", "送东西给朋友",
    "找寻朋友",
}};
// By errand (sell, buy, store, repair, deliver, search), three each: under way, done, failed.
const TextArray<18> PetErrandNotes = {{
    "Q宝帮忙贩卖物品中....", "Q宝卖掉物品带回来", "Q宝没将物品卖掉！",
    "Q宝帮忙购买物品中....", "Q宝购买物品回来了。", "Q宝没买到你要的物品！",
    "Q宝帮忙寄放物品中.....", "Q宝帮你把物品寄放好了。", "Q宝没帮你寄放物品！",
    "Q宝帮忙修复物品中....", "Q宝帮你把物品修好了。", "Q宝没修理物品！",
    "Q宝帮忙送东西中....", "Q宝帮你把物品送出去了。", "Q宝送东西失败！",
    "Q宝帮忙寻人中....", "Q宝找到", "Q宝找不到你想找的人！",
}};
const TextArray<4> ContestScheduleQueries = {{
    "本身赛程预定时间", "玩家下一场比赛对手及时间", "玩家比赛成绩", "晋级前八强名单",
}};
const TextArray<1> ContestHistoryQuery = {{
    "查询历届成绩",
}};
const TextArray<2> HorseMenu = {{
    "更改马匹姓名", "丢弃马匹",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<53> LoveLines = {{
    "不管你在天涯海角，我的心都在想著你!", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
}};
const TextArray<8> MercenaryStyleNames = {{
    "主动攻击型", "弱点攻击型", "台柱攻击型", "回避攻击型", "完全防御型", "保护雇主型",
    "退后防御型", "走为上策型",
}};
const TextArray<8> MercenaryStyleHelp = {{
    "不顾后果的攻击,先攻击最靠近的敌人,完全不管防御", "先攻击最弱的敌人,不考虑防御",
    "先攻击最强的敌人,不考虑防御", "挑落单的敌人攻击,不敌时会退后防御", "战斗从始至终都在防御...",
    "会挡在雇主面前战斗,同时承受雇主所受的攻击", "退到战线最后方战斗,通常是为了逃跑时先采取的战略",
    "逃跑,逃跑,逃跑,三十六计走为上策",
}};
const TextArray<10> MercenaryBackgrounds = {{
    "来自南方枪法世家,擅长秦彩刀法",
    "少林弟子,精于佛法与普陀杖法",
    "峨嵋新秀,一手回风拂柳剑丝毫不逊于男子",
    "古墓派弟子,精通玉女剑法",
    "曾投入武当十年,柔云剑法虎虎生风",
    "血刀门新一代精英,血刀刀法打遍西域无敌手",
    "剑气宗之争后淡出武林,擅使华山剑法",
    "星宿丁春秋得意门生,抽髓掌伤人于无形",
    "曾于灵鹫宫苦练十余年,天羽奇剑出神入化",
    "丘处机闭门弟子,擅使全真剑法",
}};
// Entry 5 had come through as Big5 bytes read as GBK ("亲情" restored).
const TextArray<26> GiftCardKinds = {{
    "恭喜", "祝福", "爱情", "友情", "亲情", "新年快乐", "恭贺新禧", "红包多多", "恭喜发财",
    "年年有余", "世界和平", "国泰民安", "永保安康", "开拓未来", "事事如意", "爱情顺利",
    "早生贵子", "永远幸福", "永浴爱河", "天下无敌", "沧岚制霸", "笑傲天下", "学业第一",
    "考试顺利", "追分成功", "金榜题名",
}};
// only the first entry is known; the others are data still to be supplied
const TextArray<102> WishLines = {{
    "希望新的一年所有快乐幸福的事都围绕在你身旁", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
}};

}  // namespace qc
