/*
 * Parses a filter text once into a tree of nodes and evaluates that tree against one record at a
 * time. Parser first splits the whole text into tokens, then descends by precedence: OR binds
 * loosest, then AND, then NOT, then a comparison or a parenthesized group. The TFilterExpression
 * constructor builds the tree and owns it through unique_ptr. Matches walks the tree and asks the
 * caller's value callback for each field it names. A comparison with a NULL operand is false,
 * while "= NULL" and "<> NULL" become null tests.
 */
#include "platform/data/Filter.h"

#include <vector>

#include "platform/data/DatabaseError.h"
#include "platform/rtl/Convert.h"

namespace data {

// And and Or use Left and Right; Not, IsNull and IsNotNull use Left only; Compare uses both plus
// Comparison; Field and Literal are leaves.
struct TFilterExpression::Node {
  enum Kind { And, Or, Not, Compare, IsNull, IsNotNull, Field, Literal } Op;
  String Comparison;   // "=", "<>", "<", ">", "<=", ">="
  String Name;         // Field
  rtl::Variant Value;  // Literal
  std::unique_ptr<Node> Left, Right;
};

namespace {

using Node = TFilterExpression::Node;

struct Token {
  // Name covers bare words, keywords included, and bracketed names alike.
  enum Kind { End, Name, Number, Quoted, Op, LParen, RParen } Type;
  String Text;
};

class Parser {
 public:
  // Tokenizing runs in the constructor, so a lexical error raises before any parsing starts.
  explicit Parser(const String& text) : FText(text) { Tokenize(); }

  std::unique_ptr<Node> Parse() {
    auto n = ParseOr();
    // The whole text must be consumed, so a trailing token as in "A = 1 B" fails.
    if (Peek().Type != Token::End) Fail();
    return n;
  }

 private:
  // Every error reports the whole filter text, not the position where parsing stopped.
  [[noreturn]] void Fail() const { DatabaseError(u"Invalid filter expression: " + FText); }

  void Tokenize() {
    size_t i = 0;
    const String& s = FText;
    while (i < s.size()) {
      rtl::Char c = s[i];
      // Any character at or below space, control characters included, only separates tokens.
      if (c <= u' ') {
        ++i;
      } else if (c == u'(') {
        FTokens.push_back({Token::LParen, u"("}), ++i;
      } else if (c == u')') {
        FTokens.push_back({Token::RParen, u")"}), ++i;
      } else if (c == u'\'') {
        String text;
        for (++i;; ++i) {
          if (i >= s.size()) Fail();
          if (s[i] == u'\'') {
            if (i + 1 < s.size() && s[i + 1] == u'\'') {
              text += u'\'';
              ++i;
              continue;
            }
            ++i;
            break;
          }
          text += s[i];
        }
        FTokens.push_back({Token::Quoted, text});
      } else if (c == u'[') {
        // Everything up to the first ']' is kept verbatim, spaces included, so [Order Date] is one
        // name.
        size_t e = s.find(u']', i);
        if (e == String::npos) Fail();
        FTokens.push_back({Token::Name, s.substr(i + 1, e - i - 1)});
        i = e + 1;
      } else if (c == u'=' || c == u'<' || c == u'>') {
        String op(1, c);
        // The second character is taken greedily: "<>" and "<=" after '<', ">=" after '>'.
        if (i + 1 < s.size() && (s[i + 1] == u'=' || (c == u'<' && s[i + 1] == u'>'))) op += s[++i];
        FTokens.push_back({Token::Op, op});
        ++i;
      } else if ((c >= u'0' && c <= u'9') || c == u'-' || c == u'.') {
        size_t b = i++;
        while (i < s.size() &&
               ((s[i] >= u'0' && s[i] <= u'9') || s[i] == u'.' || s[i] == u'e' || s[i] == u'E'))
          ++i;
        FTokens.push_back({Token::Number, s.substr(b, i - b)});
      } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c >= 0xC0) {
        size_t b = i++;
        while (i < s.size() && ((s[i] >= u'a' && s[i] <= u'z') || (s[i] >= u'A' && s[i] <= u'Z') ||
                                (s[i] >= u'0' && s[i] <= u'9') || s[i] == u'_' || s[i] >= 0xC0))
          ++i;
        FTokens.push_back({Token::Name, s.substr(b, i - b)});
      } else {
        Fail();
      }
    }
    // The End sentinel lets Peek and Take index FTokens without a bounds check.
    FTokens.push_back({Token::End, String()});
  }

  const Token& Peek() const { return FTokens[FPos]; }
  // Once at End, Take keeps returning End instead of advancing, so FPos never leaves the vector.
  Token Take() { return FTokens[FPos < FTokens.size() - 1 ? FPos++ : FPos]; }
  bool TakeWord(const char16_t* word) {
    if (Peek().Type == Token::Name && rtl::SameText(Peek().Text, word)) {
      ++FPos;
      return true;
    }
    return false;
  }

  static std::unique_ptr<Node> Make(Node::Kind op, std::unique_ptr<Node> l = nullptr,
                                    std::unique_ptr<Node> r = nullptr) {
    auto n = std::make_unique<Node>();
    n->Op = op;
    n->Left = std::move(l);
    n->Right = std::move(r);
    return n;
  }

  std::unique_ptr<Node> ParseOr() {
    auto l = ParseAnd();
    while (TakeWord(u"OR")) l = Make(Node::Or, std::move(l), ParseAnd());
    return l;
  }

  std::unique_ptr<Node> ParseAnd() {
    auto l = ParseNot();
    while (TakeWord(u"AND")) l = Make(Node::And, std::move(l), ParseNot());
    return l;
  }

  std::unique_ptr<Node> ParseNot() {
    // NOT binds tighter than AND, so "NOT a AND b" is And(Not(a), b); "NOT NOT x" nests twice.
    if (TakeWord(u"NOT")) return Make(Node::Not, ParseNot());
    return ParseComparison();
  }

  std::unique_ptr<Node> ParseComparison() {
    if (Peek().Type == Token::LParen) {
      ++FPos;
      // A parenthesized group restarts at OR level, and its closing parenthesis is required.
      auto inner = ParseOr();
      if (Take().Type != Token::RParen) Fail();
      return inner;
    }
    auto left = ParseOperand();
    if (TakeWord(u"IS")) {
      // Only "IS NULL" and "IS NOT NULL" are accepted after IS.
      bool negate = TakeWord(u"NOT");
      if (!TakeWord(u"NULL")) Fail();
      return Make(negate ? Node::IsNotNull : Node::IsNull, std::move(left));
    }
    Token op = Take();
    if (op.Type != Token::Op) Fail();
    auto right = ParseOperand();
    auto isNullLiteral = [](const Node& n) { return n.Op == Node::Literal && n.Value.IsNull(); };
    // "x = NULL" becomes IsNull and "x <> NULL" becomes IsNotNull; "<" and the other operators
    // keep a Compare node, which is false at evaluation.
    if ((op.Text == u"=" || op.Text == u"<>") && isNullLiteral(*right))
      return Make(op.Text == u"=" ? Node::IsNull : Node::IsNotNull, std::move(left));
    auto n = Make(Node::Compare, std::move(left), std::move(right));
    n->Comparison = op.Text;
    return n;
  }

  std::unique_ptr<Node> ParseOperand() {
    Token t = Take();
    auto n = std::make_unique<Node>();
    n->Op = Node::Literal;
    switch (t.Type) {
      case Token::Quoted:
        n->Value = t.Text;
        break;
      case Token::Number: {
        int64_t i;
        double d;
        rtl::TFormatSettings fs;
        fs.DecimalSeparator = u'.';
        // Integers within 32 bits become Integer and larger ones Int64, so "3000000000" is Int64.
        // Other numbers parse as floats with a '.' separator whatever the locale, so "2.5" is
        // Double.
        if (rtl::TryStrToInt64(t.Text, i))
          n->Value =
              i >= INT32_MIN && i <= INT32_MAX ? rtl::Variant(static_cast<int32_t>(i)) : rtl::Variant(i);
        else if (rtl::TryStrToFloat(t.Text, d, fs))
          n->Value = d;
        else
          Fail();
        break;
      }
      case Token::Name:
        // Any other Name token is a field reference; a parenthesis or an operator in operand
        // position fails.
        if (rtl::SameText(t.Text, u"NULL")) {
          n->Value = rtl::Variant::Null();
        } else {
          n->Op = Node::Field;
          n->Name = t.Text;
        }
        break;
      default:
        Fail();
    }
    return n;
  }

  String FText;
  std::vector<Token> FTokens;
  size_t FPos = 0;
};

// A field is looked up through the callback, and an exception from that callback propagates out of
// Matches.
rtl::Variant Operand(const Node& n, const std::function<rtl::Variant(const String&)>& value) {
  return n.Op == Node::Field ? value(n.Name) : n.Value;
}

bool Evaluate(const Node& n, const std::function<rtl::Variant(const String&)>& value, bool ci) {
  switch (n.Op) {
    case Node::And:
      // && and || short-circuit, so fields on the right are not looked up once the left side
      // decides.
      return Evaluate(*n.Left, value, ci) && Evaluate(*n.Right, value, ci);
    case Node::Or:
      return Evaluate(*n.Left, value, ci) || Evaluate(*n.Right, value, ci);
    case Node::Not:
      return !Evaluate(*n.Left, value, ci);
    case Node::IsNull:
      return Operand(*n.Left, value).IsClear();
    case Node::IsNotNull:
      return !Operand(*n.Left, value).IsClear();
    case Node::Compare: {
      rtl::Variant a = Operand(*n.Left, value), b = Operand(*n.Right, value);
      if (a.IsClear() || b.IsClear()) return false;  // NULL compares with nothing
      using R = rtl::VarRelationship;
      R r = rtl::VarCompareValue(a, b, ci);
      // When VarCompareValue reports NotEqual, the values cannot be ordered, so only "<>" holds.
      if (r == R::NotEqual) return n.Comparison == u"<>";
      if (n.Comparison == u"=") return r == R::Equal;
      if (n.Comparison == u"<>") return r != R::Equal;
      if (n.Comparison == u"<") return r == R::LessThan;
      if (n.Comparison == u">") return r == R::GreaterThan;
      // "<=" means not greater, and the final case ">=" means not less.
      if (n.Comparison == u"<=") return r != R::GreaterThan;
      return r != R::LessThan;
    }
    default:
      // Only Field and Literal reach here: a bare operand used as a whole condition, as in
      // "Active", is converted with AsBoolean.
      return Operand(n, value).AsBoolean();
  }
}

}  // namespace

// Parsing happens here, so a text that does not parse raises and no expression object exists.
TFilterExpression::TFilterExpression(const String& text) : FRoot(Parser(text).Parse()) {}
TFilterExpression::~TFilterExpression() = default;

bool TFilterExpression::Matches(const std::function<rtl::Variant(const String&)>& value,
                                bool caseInsensitive) const {
  return Evaluate(*FRoot, value, caseInsensitive);
}

}  // namespace data
