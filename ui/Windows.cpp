// SPDX-License-Identifier: GPL-3.0-or-later
// The program's windows and their creation order.
#include "app/Forms.h"

#include "app/Unit1.h"
#include "app/Unit4.h"
#include "params/Unit5.h"
#include "params/Unit6.h"
#include "printing/Unit2.h"
#include "printing/Unit3.h"
#include "texteditor/Unit10.h"
#include "texteditor/Unit8.h"
#include "tools/Unit9.h"

namespace tessaroo {

TForm1* Form1 = nullptr;
TForm2* Form2 = nullptr;
TForm3* Form3 = nullptr;
TForm4* Form4 = nullptr;
TForm5* Form5 = nullptr;
TForm6* Form6 = nullptr;
TForm8* Form8 = nullptr;
Tdegrader* degrader = nullptr;
TForm10* Form10 = nullptr;

void createForms()
{
    Form1 = new TForm1();
    Form2 = new TForm2();
    Form3 = new TForm3();
    Form4 = new TForm4();
    Form5 = new TForm5();
    Form6 = new TForm6();
    Form8 = new TForm8();
    degrader = new Tdegrader();
    Form10 = new TForm10();
}

void destroyForms()
{
    delete Form10;
    Form10 = nullptr;
    delete degrader;
    degrader = nullptr;
    delete Form8;
    Form8 = nullptr;
    delete Form6;
    Form6 = nullptr;
    delete Form5;
    Form5 = nullptr;
    delete Form4;
    Form4 = nullptr;
    delete Form3;
    Form3 = nullptr;
    delete Form2;
    Form2 = nullptr;
    delete Form1;
    Form1 = nullptr;
}

} // namespace tessaroo
