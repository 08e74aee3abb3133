// Builds Zirpa's template databases at build time:
//   zirpa_mkdb diary   <schema.sql> <zirpa.abs>
//   zirpa_mkdb namedays <nevnap_schema.sql> <nevnap.txt> <nevnap.abs>
#include "common/ZirpaError.h"
#include "storage/NameDays.h"
#include "storage/SchemaScript.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

// Builds one template database from the arguments: exit 0 on success, 1 when building raises, 2
// for a wrong command line.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() == 4 && args[1] == u"diary") {
            // The output file goes first and the schema second, the reverse of the command line's
            // order.
            CreateDatabaseFromScript(args[3], args[2]);
            return 0;
        }
        if (args.size() == 5 && args[1] == u"namedays") {
            CreateNameDayDatabase(args[4], args[2], args[3]);
            return 0;
        }
    } catch (const ZirpaError& e) {
        std::fprintf(stderr, "zirpa_mkdb: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: zirpa_mkdb diary SCHEMA OUT | namedays SCHEMA NAMES OUT\n");
    return 2;
}
