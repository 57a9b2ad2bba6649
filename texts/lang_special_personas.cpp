// The tournament opponents' Chinese texts, filled into LangSpecial's persona map at start-up.
#include <cstdlib>
#include <initializer_list>
#include <string_view>

#include "texts/lang_special.h"

namespace ardenfall {

namespace {

using Say = std::initializer_list<std::string_view>;

// The members only refer to their text: a string_view to a literal, a Say to an array it does not
// own. Both stay valid because the records sit in a namespace-scope array, which gives the backing
// arrays its own lifetime. A PersonaText built from braces inside a function and returned would be
// left with dangling lists.
struct PersonaText {
  std::string_view id;
  std::string_view name;
  std::string_view description;
  // The records below fill these six lists by position. All have the same type, so swapping two
  // members would still compile and would move every persona's lines to the wrong moment.
  Say startOfBattle;
  Say whenUsingGlobalSpells;
  Say aiHasAdvantage;
  Say aiHasJustLostAFairBitOfStatueHealth;
  Say aiWon;
  Say aiLost;
};

// The named opponents: each says one line at every moment of the battle, a few say more.
const PersonaText kNamedPersonas[] = {
    {"GRANDMA", "王奶奶", "慈祥的老奶奶,织毛衣的手也能指挥千军万马.",
     {"乖孩子,奶奶要出门打仗了."}, {"尝尝奶奶的拐杖!", "这招是你爷爷教我的!"},
     {"慢慢来,奶奶有的是耐心."}, {"哎哟,我的老腰!"}, {"吃完饭再来找奶奶玩吧."}, {"奶奶老了,不中用喽."}},
    {"CHEERLEADER", "小蕾", "啦啦队队长,喊着口号冲向战场.",
     {"加油!加油!我们必胜!"}, {"给我来个漂亮的!", "给我来个漂亮的!"},
     {"比分领先,继续加油!"}, {"我们的队伍需要鼓励!"}, {"胜利属于我们队!"}, {"下一场我们一定能赢."}},
    {"FOOTBALLER", "阿强", "球场上的前锋,最爱直线冲锋.",
     {"开球了,全队压上!"}, {"看我的射门!"}, {"这就叫控球优势."}, {"后卫在干什么?"},
     {"完美的比赛,全场最佳!"}, {"裁判,这不公平!", "我们只是运气不好."}},
    {"CLIMBER", "岩哥", "爬过最高的雪山,这点困难算什么.",
     {"绳子系好,出发!"}, {"从山顶砸下去!"}, {"我已经登顶了."}, {"差点失足..."}, {"又征服了一座山峰."},
     {"这座山太难爬了."}},
    {"BIKER", "飙哥", "骑着摩托横冲直撞的车手.",
     {"油门踩到底!"}, {"让你见识一下漂移!"}, {"你连我的尾灯都看不见."}, {"轮胎爆了?"},
     {"冲过终点线,赢了!"}, {"我的车抛锚了."}},
    {"GOTH", "夜薇", "一身黑衣,喜欢在阴影里作战.",
     {"黑暗降临了."}, {"坠入深渊吧."}, {"一切都在阴影之中."}, {"光,太刺眼了."}, {"沉默是最好的胜利."},
     {"黑夜终将过去..."}},
    {"BRO", "大壮", "健身房里的常客,肌肉比脑子发达.",
     {"兄弟,来练练!"}, {"看看这块肌肉!"}, {"太轻松了,兄弟."}, {"这组有点重..."}, {"今天练得很到位!"},
     {"明天再练回来."}},
    {"SKATER", "滑板仔", "踩着滑板穿梭战场的街头少年.",
     {"来个豚跳开场!"}, {"看我的空中转体!"}, {"这招太酷了."}, {"摔了一跤..."}, {"完美落地!"},
     {"滑板断了..."}},
    {"NERD", "眼镜哥", "精通数学的书呆子,每一步都经过计算.",
     {"根据我的计算,你的胜率很低."},
     {"理论上这招必中.", "公式验证完毕!", "让我来做个实验.", "这就是科学的力量!", "数据不会说谎."},
     {"一切都在预料之中."}, {"计算出现了误差."}, {"证明完毕."}, {"我需要重新计算."}},
    {"GAMER", "游戏王", "通宵打游戏的高手,手速惊人.",
     {"新的关卡,开始!"}, {"放大招了!"}, {"你太菜了."}, {"掉血了,快补!"}, {"游戏结束,我赢了!"},
     {"网络延迟,不算!"}},
    {"TACTICIAN", "诸葛", "熟读兵书的军师,擅长布阵.",
     {"兵者,诡道也."}, {"此计一出,必胜无疑.", "正中我的下怀!"},
     {"一切尽在掌握."}, {"此乃诱敌之计."}, {"运筹帷幄,决胜千里."}, {"胜败乃兵家常事."}},
    {"PRO", "职业选手", "久经沙场的职业玩家,从不失误.",
     {"认真打吧,我不会手下留情."}, {"教科书般的操作."}, {"差距很明显."}, {"失误了,不应该."},
     {"这就是职业水平."}, {"你打得很好,我服."}},
    {"CAVEMAN", "石头", "从远古走来的原始人,只懂用棍子说话.",
     {"乌嘎!打!"}, {"火!好东西!", "石头,砸!", "乌嘎乌嘎!", "大棒子来了!", "天上掉石头!"},
     {"石头赢,你输!"}, {"痛!痛!"}, {"石头最强!"}, {"石头...回洞穴..."}},
    {"HIPPIE", "花花", "爱好和平的嬉皮士,却不得不拿起武器.",
     {"和平与爱,朋友.", "我们为什么不能好好相处?"},
     {"感受大自然的力量!", "爱的能量!", "放轻松,朋友.", "宇宙会帮我的.", "让花开满战场!", "和平之光!"},
     {"好心情带来好运."}, {"这太煞风景了."}, {"爱终将胜利."}, {"至少我们还有音乐."}},
    {"FARMER", "老农", "勤劳的老农,守护着自己的庄稼地.",
     {"别踩我的庄稼!"}, {"天降甘霖!", "拿草叉来!", "收割的季节到了!", "看我的大铁锹!", "给你们施点肥!"},
     {"今年是丰收年."}, {"我的玉米地!"}, {"收工回家吃饭."}, {"今年收成不好."}},
    {"DOCTOR", "白大夫", "医术高明的医生,既能救人也能打仗.",
     {"请保持安静,手术开始."},
     {"打一针就好了!", "这是处方!", "注意剂量!", "手术刀准备!", "病情很严重,需要治疗!"},
     {"情况稳定."}, {"需要紧急抢救!"}, {"手术很成功."}, {"我尽力了..."}},
    {"VAMPIRE", "德古拉伯爵", "沉睡百年的吸血鬼,夜晚是他的主场.",
     {"夜晚属于我."}, {"蝙蝠们,出击!", "献上你的鲜血!", "永夜降临!", "血月当空!", "黑暗的契约!"},
     {"我闻到了恐惧的味道."}, {"阳光!不!"}, {"又一个不眠之夜."}, {"我要回棺材里休息了."}},
    {"SNOWBOARDER", "雪飘飘", "从雪山上呼啸而下的单板高手.",
     {"雪道已经准备好了!"}, {"雪崩来了!", "冰天雪地!", "看我的腾空!", "急速下滑!", "冻住你!"},
     {"速度就是一切."}, {"撞上树了..."}, {"冠军领奖台!"}, {"雪化了..."}},
    {"PUNK", "阿飞", "顶着彩色鸡冠头的朋克青年,什么规矩都不守.",
     {"规矩?那是什么?"}, {"摇滚起来!", "砸烂一切!", "噪音越大越好!", "反抗到底!", "没有规则!"},
     {"太爽了!"}, {"这可不酷."}, {"朋克永不死!"}, {"我还会回来的."}},
    {"CHEF", "大厨", "挥舞着菜刀和炒锅的顶级厨师.",
     {"今天的菜单是你!"}, {"加点辣椒!", "大火爆炒!", "刀工展示!", "小心烫!", "上菜了!"},
     {"火候刚刚好."}, {"锅糊了!"}, {"这道菜满分!"}, {"菜做砸了..."}},
    {"METALFAN", "重金属", "长发飘飘的重金属乐迷,战场就是他的舞台.",
     {"音量调到最大!"}, {"甩头!", "电吉他独奏!", "重金属万岁!", "震耳欲聋!", "来点更猛的!"},
     {"这节奏太带劲了."}, {"琴弦断了!"}, {"安可!安可!"}, {"演出结束了..."}},
    {"RICHTEEN", "富少", "出手阔绰的富家少爷,用钱解决一切.",
     {"钱不是问题."}, {"买!全都买!", "这是最贵的魔法!", "我爸会付账的!", "金钱的力量!", "刷卡!"},
     {"有钱就是任性."}, {"我的零花钱!"}, {"钱能买来胜利."}, {"回家找爸爸要钱."}},
    {"UBERGRANDMA", "超级奶奶", "传说中的超级奶奶,年轻时是战场上的女王.",
     {"奶奶又回来了!", "让年轻人看看什么叫经验!"},
     {"老当益壮!", "奶奶的绝招!", "看好了,孩子!", "这是我的拿手好戏!", "姜还是老的辣!"},
     {"你还嫩着呢."}, {"我的假牙!"}, {"奶奶永远是冠军!", "回去再练五十年吧."}, {"奶奶今天累了."}},
    {"HACKER", "零号", "躲在屏幕后的神秘黑客,你的一举一动都在他眼里.",
     {"系统已被入侵."},
     {"系统已被入侵.", "系统已被入侵.", "系统已被入侵.", "系统已被入侵.", "系统已被入侵."},
     {"防火墙已突破."}, {"检测到异常..."}, {"任务完成,断开连接."}, {"连接已中断."}},
};

// The fillers get only a first name; the rest of their texts are the shared defaults.
constexpr std::string_view kFillerNames[18] = {
    "小明", "小红", "阿杰", "小丽", "大山", "阿美", "小军", "小芳", "阿龙",
    "小静", "铁柱", "小燕", "阿亮", "小雪", "大伟", "小婷", "阿飞鹏", "小慧",
};

constexpr std::string_view kDefaultDescription = "你将面临军团来袭";
// PLAYER takes this description too, not just the fillers.
constexpr std::string_view kFillerDescription = "你将面临军团来袭!";
// No branch of the fill replaces this text, so every persona in the map carries it.
constexpr std::string_view kDefaultWarning = "敌人的增援部队马上就到!";
// This line and the spell line below remain only in the fillers' records; named personas and
// PLAYER bring their own.
constexpr std::string_view kDefaultStart = "我们上!!";
constexpr std::string_view kDefaultSpell = "为了自由而战!!";

// Copies the text into owned strings, so the result outlives a braced list passed in the call. The
// result holds a value even for an empty list. Order and repeats are kept: HACKER's five equal
// spell lines stay five entries.
LangSpecial::Lines ToLines(Say lines) { return std::vector<std::string>(lines.begin(), lines.end()); }

}  // namespace

// Positions follow from the build order: FILLER is 0, PLAYER 1, GRANDMA 2, HACKER 25, FILLER1 26
// and FILLER18 43. Moving a record in kNamedPersonas therefore moves its position here.
const std::vector<std::string_view>& LangSpecial::PersonaTypeNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> v = {"FILLER", "PLAYER"};
    for (const PersonaText& p : kNamedPersonas) v.push_back(p.id);
    // The names vector holds only views, so these strings need static storage. They are also all
    // built before the first view is taken: growing the vector moves its strings, and a short
    // string usually keeps its characters inside the object.
    static const std::vector<std::string> fillers = [] {
      std::vector<std::string> f;
      for (int i = 1; i <= 18; ++i) f.push_back("FILLER" + std::to_string(i));
      return f;
    }();
    for (const std::string& f : fillers) v.push_back(f);
    return v;
  }();
  return names;
}

void LangSpecial::InitPersonalityTipChineseMsg() {
  // The fill replaces entries but removes none, so clearing is what drops ids that are not in the
  // name list. References into the map held from before are invalid afterwards. The 44 names then
  // leave 43 entries, as FILLER gets none.
  PersonalityTipChineseMsg().clear();
  for (std::string_view id : PersonaTypeNames()) InitPersonalityTipChineseMsg(std::string(id));
}

// Builds the record locally and stores it as the last step, so an id that is turned down leaves
// the map untouched.
void LangSpecial::InitPersonalityTipChineseMsg(const std::string& id) {
  PersonalityChineseMessage m;
  // Starting values that the branches below may replace. The four lists not set here have no value
  // until a branch gives them one.
  m.description = kDefaultDescription;
  m.warningMessage = kDefaultWarning;
  m.startOfBattle = ToLines({kDefaultStart});
  m.whenUsingGlobalSpells = ToLines({kDefaultSpell});

  const PersonaText* named = nullptr;
  // The search does not stop at a match, so if two records had the same id, the later one would
  // win.
  for (const PersonaText& p : kNamedPersonas)
    if (p.id == id) named = &p;
  // 0 means "not a numbered filler"; the valid numbers start at 1.
  int filler = 0;
  // The length test keeps out plain "FILLER", which has no number to read.
  if (id.starts_with("FILLER") && id.size() > 6) {
    filler = std::atoi(id.c_str() + 6);
    // Rebuilding the id from the number accepts just one spelling. "FILLER7" passes; "FILLER07"
    // and "FILLER7x" are also read as 7 but do not equal "FILLER7", and "FILLER19" is out of
    // range.
    if (filler < 1 || filler > 18 || id != "FILLER" + std::to_string(filler)) filler = 0;
  }

  if (named) {
    m.name = named->name;
    m.description = named->description;
    m.startOfBattle = ToLines(named->startOfBattle);
    m.whenUsingGlobalSpells = ToLines(named->whenUsingGlobalSpells);
    m.aiHasAdvantage = ToLines(named->aiHasAdvantage);
    m.aiHasJustLostAFairBitOfStatueHealth = ToLines(named->aiHasJustLostAFairBitOfStatueHealth);
    m.aiWon = ToLines(named->aiWon);
    m.aiLost = ToLines(named->aiLost);
  } else if (filler) {
    // Numbers count from 1 and the array from 0: FILLER18 reads entry 17. The four lists about the
    // course and end of the battle keep no value for fillers.
    m.name = kFillerNames[filler - 1];
    m.description = kFillerDescription;
  } else if (id == "PLAYER") {
    m.name = "You";
    m.description = kFillerDescription;
    // The player's own lines stay as the player wrote them.
    m.startOfBattle = ToLines({"Here I come!!"});
    m.whenUsingGlobalSpells = ToLines({"Rodurivu's FIRRREEE!!"});
    // emplace makes a list that is present but empty, unlike the fillers' absent ones, and the
    // persona getters pass that difference on.
    m.aiHasAdvantage.emplace();
    m.aiHasJustLostAFairBitOfStatueHealth.emplace();
    m.aiWon.emplace();
    m.aiLost.emplace();
  } else {
    return;  // FILLER, or a name of no persona
  }
  m.id = id;
  // A second call for the same id replaces the old record instead of keeping it, as a plain insert
  // would.
  PersonalityTipChineseMsg().insert_or_assign(id, std::move(m));
}

}  // namespace ardenfall
