/*
 * Tests MARC import into BookInfoPre. It covers a hand-built MARC 21 record filling the columns a
 * UNIMARC record fills, the choice among alternative fields with their ISBD punctuation stripped,
 * and format and encoding detection per record. It also calls the IsbdText helpers directly and
 * imports a real fixture file. MarcBuilder assembles records from a leader coding flag and
 * tag/content pairs, with sub building a subfield and gbk giving text as GBK bytes; import runs
 * one MarcImport over the bytes, and rows reads the table in Id order. Tests that import several
 * times empty the table first, so the row read is the new one.
 */
#include "core/catalogue/IsbdText.h"
#include "core/catalogue/MarcImport.h"
#include "core/db/Database.h"
#include "support/MarcBuilder.h"
#include "support/Printers.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;
using test::gbk;
using test::MarcBuilder;
using test::sub;

namespace {

// UTF-8 bytes of text, for subfields written in Unicode.
QByteArray u8(QStringView text)
{
    return text.toUtf8();
}

class Marc21ImportTest : public test::DatabaseTest
{
protected:
    MarcImport::Result import(const QByteArray &bytes, MarcEncoding encoding = MarcEncoding::Auto)
    {
        // A new importer for each call, so a chosen encoding applies to that import only; Auto
        // lets each record decide for itself.
        return MarcImport(db(), encoding).importBytes(bytes);
    }

    // Ordered by Id, so rows come back in import order.
    ResultSet rows() { return db().query(u"select * from BookInfoPre order by Id"_s); }

    // Names the row label and the column on a mismatch, so a failing value can be found among
    // many.
    void expectRow(ResultSet &rs, const QList<std::pair<QString, QString>> &expected, const char *what = "")
    {
        for (const auto &[field, value] : expected)
            EXPECT_EQ(rs.text(field), value) << what << ' ' << field.toStdString();
    }
};

// A Chinese book as the Library of Congress catalogues it: romanised fields, each
// linked to the 880 field that holds its Chinese form.
TEST_F(Marc21ImportTest, aRecordFillsTheColumnsOfAUnimarcRecordInChinesePreferably)
{
    // Each romanised field carries $6 880-nn, and the 880 with the matching link holds the
    // Chinese; blanks between Han characters are dropped, the part of 245 $c after the first
    // semicolon becomes Translator, 240 gives YName, and 020 gives ISBN, binding qualifier and
    // price.
    const QByteArray record =
        MarcBuilder()
            .leaderCoding('a')
            .field("001", "85243069")
            .field("008", "860512s1985    cc            000 1 chi  ")
            .field("020", "  " + sub('a', "7-02-000220-7 (pbk.) :") + sub('c', u8(u"¥1.05")))
            .field("084", "  " + sub('a', "I242.4") + sub('2', "clc"))
            .field("100", "1 " + sub('6', "880-01") + sub('a', "Shen, Qifeng,") + sub('d', "b. 1741."))
            .field("240", "10" + sub('a', "Xie duo."))
            .field("245", "10" + sub('6', "880-02") + sub('a', "Xie duo /") + sub('c', "Shen Qifeng zhu."))
            .field("250", "  " + sub('6', "880-03") + sub('a', "Bei jing di 1 ban."))
            .field("260", "  " + sub('6', "880-04") + sub('a', "Beijing :") + sub('b', "Ren min wen xue chu ban she,") +
                              sub('c', "1985."))
            .field("300", "  " + sub('a', "7, 198 p. ;") + sub('c', "19 cm. +") + sub('e', u8(u"光盘1张")))
            .field("490",
                   "1 " + sub('6', "880-05") + sub('a', "Zhongguo xiao shuo shi liao cong shu ;") + sub('v', "3"))
            .field("520", "  " + sub('a', u8(u"清代笔记小说集。")))
            .field("880", "1 " + sub('6', "100-01/$1") + sub('a', u8(u"沈　起凤,")))
            .field("880", "10" + sub('6', "245-02/$1") + sub('a', u8(u"谐铎 /")) +
                              sub('c', u8(u"沈　起凤　著 ; 乔　雨舟　校点.")))
            .field("880", "  " + sub('6', "250-03/$1") + sub('a', u8(u"北京第1版.")))
            .field("880", "  " + sub('6', "260-04/$1") + sub('a', u8(u"北京 :")) + sub('b', u8(u"人民　文学　出版社,")))
            .field("880", "1 " + sub('6', "490-05/$1") + sub('a', u8(u"中国　小说　史料　丛书 ;")))
            .record();
    const MarcImport::Result result = import(record);
    // On failure the import summary is printed beside the count.
    ASSERT_EQ(result.imported, 1) << MarcImport::summary(result).toStdString();
    ResultSet rs = rows();
    expectRow(rs, {
                      {u"Name"_s, u"谐铎"_s},
                      {u"Writer"_s, u"沈起凤"_s},
                      {u"Translator"_s, u"乔雨舟校点"_s},
                      {u"YName"_s, u"Xie duo"_s},
                      {u"PubNum"_s, u"北京第1版"_s},
                      {u"Publisher"_s, u"人民文学出版社"_s},
                      // The vernacular field lacks $c: the romanised field gives it.
                      {u"PubDate"_s, u"1985"_s},
                      {u"BookIsbn"_s, u"7-02-000220-7"_s},
                      {u"Grade"_s, u"pbk."_s},
                      {u"BookPage"_s, u"7, 198 p."_s},
                      {u"Size"_s, u"19 cm."_s},
                      {u"Attach"_s, u"光盘1张"_s},
                      {u"SortCode"_s, u"I242.4"_s},
                      {u"language"_s, u"chi"_s},
                      {u"Remarks"_s, u"丛书：中国小说史料丛书 ; 3"_s},
                      {u"Remarks1"_s, u"清代笔记小说集。"_s},
                  });
    // The price is read from the currency-marked 1.05 in 020 $c.
    EXPECT_DOUBLE_EQ(rs.real(u"BookPrice"), 1.05);
}

TEST_F(Marc21ImportTest, fieldsAreChosenAndTheirPunctuationStripped)
{
    struct Case
    {
        const char *what;
        QList<std::pair<QByteArray, QByteArray>> fields;
        QString column;
        QString expected;
    };
    const QByteArray title = sub('a', "Title.");
    // Each case imports one record built from its fields and checks one column; for example, a 100
    // heading outranks the 245 statement for Writer, and a 264 with second indicator 1 outranks
    // the one with 4.
    const Case cases[] = {
        {"title and remainder",
         {{"245", "10" + sub('a', "Main title :") + sub('b', "other title /")}},
         u"Name"_s,
         u"Main title : other title"_s},
        {"parallel title",
         {{"245", "10" + sub('a', u8(u"森林学名词辞典 =")) + sub('b', "Dictionary of forestry")}},
         u"Name"_s,
         u"森林学名词辞典 = Dictionary of forestry"_s},
        {"title ends with a point", {{"245", "10" + title}}, u"Name"_s, u"Title"_s},
        {"an initial keeps its point",
         {{"245", "10" + title + sub('c', "by J. R. R.")}},
         u"Writer"_s,
         u"by J. R. R."_s},
        {"an ellipsis stays", {{"245", "10" + sub('a', "Wait...")}}, u"Name"_s, u"Wait..."_s},
        {"heading before the statement",
         {{"245", "10" + title + sub('c', "edited by A.")}, {"100", "1 " + sub('a', "Asimov, Isaac,")}},
         u"Writer"_s,
         u"Asimov, Isaac"_s},
        {"corporate heading",
         {{"110", "2 " + sub('a', "Library of Congress.")}, {"245", "10" + title}},
         u"Writer"_s,
         u"Library of Congress"_s},
        {"first added entry",
         {{"245", "10" + title}, {"700", "1 " + sub('a', "Li, Bai,")}, {"700", "1 " + sub('a', "Du, Fu,")}},
         u"Writer"_s,
         u"Li, Bai"_s},
        {"statement when no heading",
         {{"245", "10" + title + sub('c', u8(u"王　力　主编 ; 张三译."))}},
         u"Writer"_s,
         u"王力主编"_s},
        {"later statements",
         {{"245", "10" + title + sub('c', u8(u"甲著 ; 乙译 ; 丙校."))}},
         u"Translator"_s,
         u"乙译 ; 丙校"_s},
        {"varying title when no uniform title",
         {{"245", "10" + title}, {"246", "31" + sub('a', "Parallel,")}},
         u"YName"_s,
         u"Parallel"_s},
        {"264 of the publication over the copyright date",
         {{"245", "10" + title},
          {"264", " 4" + sub('c', "c2019")},
          {"264", " 1" + sub('b', "Pub,") + sub('c', "2020.")}},
         u"PubDate"_s,
         u"2020"_s},
        {"260 before 264",
         {{"245", "10" + title}, {"264", " 1" + sub('b', "B")}, {"260", "  " + sub('b', "A :")}},
         u"Publisher"_s,
         u"A"_s},
        {"class only from the Chinese Library Classification",
         {{"245", "10" + title},
          {"084", "  " + sub('a', "K25") + sub('2', "rvk")},
          {"084", "  " + sub('a', "K249") + sub('2', "CLC")}},
         u"SortCode"_s,
         u"K249"_s},
        {"language of 041 before 008",
         {{"008", "860512s1985    cc            000 1 chi  "},
          {"041", "1 " + sub('a', "engchi")},
          {"245", "10" + title}},
         u"language"_s,
         u"eng"_s},
        {"qualifier in $q",
         {{"020", "  " + sub('a', "9787020002207") + sub('q', "(hardcover)")}, {"245", "10" + title}},
         u"Grade"_s,
         u"hardcover"_s},
        {"obsolete series field",
         {{"245", "10" + title}, {"440", " 0" + sub('a', "Series ;") + sub('v', "v. 2.")}},
         u"Remarks"_s,
         u"丛书：Series ; v. 2"_s},
        {"unlinked vernacular field",
         {{"880", "10" + sub('6', "245-00/$1") + sub('a', u8(u"题名 /"))}},
         u"Name"_s,
         u"题名"_s},
        {"blanks in Korean stay",
         {{"245", "10" + sub('a', u8(u"들어라,　딸들　아 :"))}},
         u"Name"_s,
         u"들어라,　딸들　아"_s},
    };
    for (const Case &c : cases) {
        // Emptied each time so rows() reads only this case's record.
        db().exec(u"delete from BookInfoPre"_s);
        MarcBuilder record;
        record.leaderCoding('a');
        for (const auto &[tag, content] : c.fields)
            record.field(tag, content);
        const MarcImport::Result result = import(record.record());
        ASSERT_EQ(result.imported, 1) << c.what << MarcImport::summary(result).toStdString();
        ResultSet rs = rows();
        EXPECT_EQ(rs.text(c.column), c.expected) << c.what;
    }
}

TEST_F(Marc21ImportTest, eachRecordIsReadInItsOwnFormatAndEncoding)
{
    const QString title = u"中国图书馆"_s;
    // What YAZ writes for 中国图书馆 in MARC-8: the EACC set by escape, then back to ASCII.
    const QByteArray marc8Title = "\x1B$1!04K7o'7t'CU'`y\x1B(B";
    // A minimal MARC 21 record holding only a 245 title; coding is the leader's character-coding
    // flag, blank for MARC-8 and 'a' for Unicode.
    const auto marc21 = [](const QByteArray &name, char coding = ' ') {
        return MarcBuilder().leaderCoding(coding).field("245", "10" + sub('a', name + " /")).record();
    };
    struct Case
    {
        const char *what;
        QByteArray record;
        MarcEncoding encoding;
        QString name;
    };
    // A UNIMARC record with a 200 field is mixed with MARC 21 ones whose leader may disagree with
    // the bytes, so Auto must find GBK or UTF-8 even where the leader says MARC-8.
    const Case cases[] = {
        {"UNIMARC among MARC 21", MarcBuilder().field("200", "1 " + sub('a', gbk(title))).record(), MarcEncoding::Auto,
         title},
        {"MARC 21, UTF-8 as the leader says", marc21(u8(title), 'a'), MarcEncoding::Auto, title},
        {"MARC 21, MARC-8 Chinese", marc21(marc8Title), MarcEncoding::Auto, title},
        {"MARC 21, MARC-8 diacritics",
         marc21("Ch\xB0"
                "eng-tu caf\xE2"
                "e"),
         MarcEncoding::Auto, u"Chʻeng-tu café"_s},
        {"MARC 21, GBK though the leader says MARC-8", marc21(gbk(title)), MarcEncoding::Auto, title},
        {"MARC 21, UTF-8 though the leader says MARC-8", marc21(u8(u"圖書館學"_s)), MarcEncoding::Auto, u"圖書館學"_s},
        {"MARC-8 chosen",
         marc21("caf\xE2"
                "e"),
         MarcEncoding::Marc8, u"café"_s},
        {"GBK chosen for MARC 21", marc21(gbk(u"讓車"_s)), MarcEncoding::Gbk, u"讓車"_s},
    };
    QByteArray file;
    for (const Case &c : cases) {
        db().exec(u"delete from BookInfoPre"_s);
        ASSERT_EQ(import(c.record, c.encoding).imported, 1) << c.what;
        EXPECT_EQ(rows().text(u"Name"), c.name) << c.what;
        // Only the six Auto cases are joined into the combined file, which is why its import
        // expects 6.
        if (c.encoding == MarcEncoding::Auto)
            file += c.record;
    }
    // Records of either format and any encoding in one file.
    db().exec(u"delete from BookInfoPre"_s);
    EXPECT_EQ(import(file).imported, 6);
}

TEST_F(Marc21ImportTest, isbdPunctuationAndBlanksBetweenChineseWords)
{
    struct Case
    {
        QString value;
        bool keepPoint;
        QString expected;
    };
    // Without keepPoint, a final point goes after a year or a word (1985., Plays. ;) but stays
    // after Jr., U.S. and cm., and a lone point stays; with it, 244 p. keeps its point.
    const Case cases[] = {
        {u"Title /"_s, false, u"Title"_s},
        {u"Place :"_s, false, u"Place"_s},
        {u"Title ; "_s, false, u"Title"_s},
        {u"Publisher,"_s, false, u"Publisher"_s},
        {u"1985."_s, false, u"1985"_s},
        {u"Smith, John, Jr."_s, false, u"Smith, John, Jr."_s},
        {u"U.S."_s, false, u"U.S."_s},
        {u"244 p. :"_s, true, u"244 p."_s},
        {u"19 cm."_s, false, u"19 cm."_s},
        {u"Plays. ;"_s, false, u"Plays"_s},
        {u"."_s, false, u"."_s},
        {u"第1版."_s, false, u"第1版"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsbdText::stripped(c.value, c.keepPoint), c.expected) << c.value.toStdString();
    // Blanks, full-width or ASCII, between two Han characters are removed, but not those beside
    // Latin letters, digits or punctuation; the next check shows characters outside the Basic
    // Multilingual Plane count as Han too.
    EXPECT_EQ(IsbdText::withoutHanSpaces(u"四川　人民  出版社 : 公元 1982年"_s), u"四川人民出版社 : 公元 1982年"_s);
    EXPECT_EQ(IsbdText::withoutHanSpaces(u"𠀀 𠀁 a b"_s), u"𠀀𠀁 a b"_s);
}

TEST_F(Marc21ImportTest, readsTheRealMarc21FileWithItsChineseFields)
{
    // TARVO_SOURCE_DIR locates the fixture in the source tree; all of its 19 records must import
    // with no error or skip, each with a name and a publisher.
    const QString file = QDir(QStringLiteral(TARVO_SOURCE_DIR)).filePath(u"tests/fixtures/marc/yaz_marccol1.u8.marc"_s);
    const MarcImport::Result result = MarcImport(db()).importFile(file);
    EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    EXPECT_EQ(result.imported, 19);
    EXPECT_TRUE(result.skipped.isEmpty());
    EXPECT_EQ(db().scalar(u"select count(*) from BookInfoPre where Name is null or Publisher is null"_s).toInt(), 0);
    ResultSet rs = rows();
    // Positions count from zero, so 2 is the third record.
    rs.setPosition(2);
    expectRow(rs,
              {{u"Name"_s, u"艺术家与德育"_s},
               {u"Publisher"_s, u"四川人民出版社"_s},
               {u"PubDate"_s, u"1983"_s},
               {u"PubNum"_s, u"第1版"_s},
               {u"BookPage"_s, u"2, 3, 4, 244 p."_s},
               {u"Remarks"_s, u"丛书：德育丛书"_s}},
              "record 3");
    // The thirteenth record is the same book as the hand-built record above, so the real file
    // confirms those mappings.
    rs.setPosition(12);
    expectRow(rs,
              {{u"Name"_s, u"谐铎"_s},
               {u"Writer"_s, u"沈起凤"_s},
               {u"Translator"_s, u"乔雨舟校点"_s},
               {u"Publisher"_s, u"人民文学出版社"_s}},
              "record 13");
    EXPECT_DOUBLE_EQ(rs.real(u"BookPrice"), 1.05);
}

} // namespace
