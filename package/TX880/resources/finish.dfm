object Finish: TForm
  Left = 0
  Top = 0
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsDialog
  Caption = '$TITLE$ Setup'
  ClientHeight = 358
  ClientWidth = 497
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 13
  object Side: TPanel
    Left = 0
    Top = 0
    Width = 164
    Height = 312
    BevelOuter = bvNone
    Color = 9126421
    TabOrder = 3
    object BannerImage: TImage
      Left = 16
      Top = 16
      Width = 48
      Height = 48
      Transparent = True
      Picture.Data = {
        07544269746D6170DE0A0000424DDE0A000000000000DE010000280000003000
        000030000000010008000000000000090000130B0000130B00006A0000000000
        00008C44180090441800904818009448180094481C00984C1C009C4C1C009C50
        2000A0502000A0542000A4542400A4582400A858240098542800A4582800A85C
        2800AC5C2800B05C2800B0602800A4582C00AC5C2C00B4602C00B4642C00B864
        2C00A45C3000A8603000B8683000BC683000C0683000C06C30009C5C3400B868
        3400BC6C3400C06C3400C46C3400A4603800BC6C3800B46C3C00AC6C4000B470
        4000C4744000AC6C4400B8744800C4784800CC804C00AC745000B0745000B478
        5000BC7C5000AC785400B87C5400C0805400C4805400BC805800C4845800C884
        5800B8805C00C0805C00D0906400C08C6800B88C6C00C08C6C00BC8C7000C490
        7400CC947400C89C7C00CC9C7C00D09C7C00D4A07C00D8A48000D0A48800D0A4
        8C00D4AC9000D4B09400D0AC9800D4B49C00D8B8A400DCB8A400DCBCA400D8B8
        A800DCC0AC00E0C0AC00E0C0B000E0C4B400E4CCBC00E4D0C000E4D0C400E4D4
        C800E8D4C800E8D8CC00F0D8CC00F0DCCC00ECD8D000ECDCD000ECDCD400F0DC
        D400F0E0D800F4E4D800F4E8E000F4ECE800F8F0EC00FCF8F400FCF8F800FCFC
        F800FFFCFC00FFFFFF0069696969696969696969696969696969696969696969
        6969696969696969696969696969696969696969696969696969696969696969
        6969696969696969696969696969696969696969696969696969696969696969
        6969696969696969696969696969696969563C1E000000000000000000000000
        000000000000000000000000000000001E3C566969696969696969696969695E
        2D01010101010101010101010101010101010101010101010101010101010101
        0101012D5E6969696969696969695E0D02020202020202020202020202020202
        02020202020202020202020202020202020202020D5E696969696969695E0D02
        0202020202020202020202020202020202020202020202020202020202020202
        02020202020D5E69696969696931030303030303030303030303030303030303
        0303030303030303030303030303030303030303030331696969696957040404
        0404040404040404040404040404040404040404040404040404040404040404
        0404040404040457696969693E04040404040404040404040404040404040404
        04040404040404040404040404040404040404040404043E6969696923050505
        0505050505050505050505050505050505050505050505050505050505050505
        0505050505050523696969690505050505050505050505050505050505050505
        0505050505050505050505050505050505050505050505056969696905050505
        050505050505050505050505050505054A595529050505050505050505050505
        0505050505050505696969690606060606060606060606060606060606060653
        6969696918060606060606060606060606060606060606066969696907070707
        07070707070707070707070707072E6969696969690707070707070707070707
        0707070707070707696969690707070707070707070707070707070707076969
        693D5069694B0707070707070707070707070707070707076969696907070707
        070707070707070707070707073869691307074F696907070707070707070707
        070707070707070769696969080808080808080808080808080808080869693F
        0808080869695C08080808080808080808080808080808086969696909090909
        09090909090909090909090909696909090909090E6969090909090909090909
        0909090909090909696969690909090909092609090909090909090969692F09
        09090909095869630909090909090909093D090909090909696969690A0A0A0A
        0A0A690A0A0A0A0A0A0A0A0A69690A0A0A0A0A0A0A0A6969190A0A0A0A0A0A0A
        0A690A0A0A0A0A0A696969690A0A0A0A0A0A690A0A0A0A0A0A0A0A4C69410A0A
        0A0A0A0A0A0A5269690A0A0A0A0A0A0A67690A0A0A0A0A0A696969690B0B0B0B
        0B0B693B0B0B0B0B0B0B0B69690B0B0B0B0B0B0B0B0B0B6969470B0B0B0B0B53
        69690B0B0B0B0B0B696969690C0C0C0C0C0C69690C0C0C0C0C0C3569600C0C0C
        0C0C0C0C0C0C0C486969320C0C0C486969540C0C0C0C0C0C696969690C0C0C0C
        0C0C69690C0C0C0C0C0C69690C0C0C0C0C0C0C0C0C0C0C0C6969694227506969
        690C0C0C0C0C0C0C696969690C0C0C0C0C0C0F69620C0C0C0C2A69690C0C0C0C
        0C0C0C0C0C0C0C0C2A69696969696969140C0C0C0C0C0C0C696969690C0C0C0C
        0C0C0C69690C0C0C0C6969300C0C0C0C0C0C0C0C0C0C0C0C0C49696969696939
        0C0C0C0C0C0C0C0C69696969101010101010104D696710104D69691010101010
        101010101010101010104664655D301010101010101010106969696910101010
        1010101069695F52696940101010101010101010101010101010101010101010
        1010101010101010696969691010101010101010516969696969101010101010
        1010101010101010101010101010101010101010101010106969696911111111
        1111111111686969692511111111111111111111111111111111111111111111
        111111111111111169696969121212121212121212124E513312121212121212
        1212121212121212121212121212121212121212121212126969696912121212
        1212121212121212121212121212121212121212121212121212121212121212
        1212121212121212696969691515151515151515151515151515151515151515
        1515151515151515151515151515151515151515151515156969696915151515
        15151515151515151F341F1515151515151F341F1515151515151F341F151515
        1515151515151515696969691616161616161616161616436669664316161616
        4366696643161616164366696643161616161616161616166969696916161616
        1616161616161F66696969661F16161F66696969661F16161F66696969661F16
        1616161616161616696969691717171717171717171736696969696936171736
        6969696969361717366969696969361717171717171717176969696917171717
        1717171717172066696969662017172066696969662017172066696969662017
        1717171717171717696969692B1A1A1A1A1A1A1A1A1A1A44666966441A1A1A1A
        44666966441A1A1A1A44666966441A1A1A1A1A1A1A1A1A2B69696969441B1B1B
        1B1B1B1B1B1B1B1B2437241B1B1B1B1B1B2437241B1B1B1B1B1B2437241B1B1B
        1B1B1B1B1B1B1B44696969695A1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B
        1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B5A69696969693A1B1B
        1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B1B
        1B1B1B1B1B1B3A69696969696961281C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C
        1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C1C2861696969696969696128
        1D1D1D1D1D1D1D1D1D1D1D1D1D1D1D1D1D1D1D1D1D1D1D1D1D1D1D1D1D1D1D1D
        1D1D1D1D2861696969696969696969613A212121212121212121212121212121
        212121212121212121212121212121212121213A616969696969696969696969
        695B452C22222222222222222222222222222222222222222222222222222222
        2C455B6969696969696969696969696969696969696969696969696969696969
        6969696969696969696969696969696969696969696969696969696969696969
        6969696969696969696969696969696969696969696969696969696969696969
        69696969696969696969}
    end
    object SideCompany: TLabel
      Left = 16
      Top = 246
      Width = 132
      Height = 16
      AutoSize = False
      Caption = 'Corvane'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWhite
      Font.Height = -13
      Font.Name = 'Tahoma'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object SideName: TLabel
      Left = 16
      Top = 264
      Width = 132
      Height = 29
      AutoSize = False
      Caption = 'TX880'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWhite
      Font.Height = -24
      Font.Name = 'Tahoma'
      Font.Style = [fsBold]
      ParentFont = False
    end
  end
  object Page: TPanel
    Left = 164
    Top = 0
    Width = 333
    Height = 312
    BevelOuter = bvNone
    Color = clWhite
    TabOrder = 4
    object CompletePanel: TPanel
      Left = 0
      Top = 0
      Width = 333
      Height = 270
      BevelOuter = bvNone
      Color = clWhite
      TabOrder = 0
      object CompleteTitle: TLabel
        Left = 16
        Top = 16
        Width = 300
        Height = 48
        AutoSize = False
        Caption = 'Completing the $TITLE$ Setup Wizard'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clWindowText
        Font.Height = -16
        Font.Name = 'Tahoma'
        Font.Style = [fsBold]
        ParentFont = False
        WordWrap = True
      end
      object CompleteText: TLabel
        Left = 16
        Top = 80
        Width = 300
        Height = 26
        AutoSize = False
        Caption = 'Setup has installed $TITLE$ on your computer.'
        WordWrap = True
      end
      object CompleteUse: TLabel
        Left = 16
        Top = 119
        Width = 300
        Height = 39
        AutoSize = False
        Caption = 'Music programs can now play and record through the TX880: choose its ASIO driver in their audio settings.'
        WordWrap = True
      end
    end
    object RemovedPanel: TPanel
      Left = 0
      Top = 0
      Width = 333
      Height = 270
      BevelOuter = bvNone
      Color = clWhite
      TabOrder = 1
      Visible = False
      object RemovedTitle: TLabel
        Left = 16
        Top = 16
        Width = 300
        Height = 48
        AutoSize = False
        Caption = 'Completing the $TITLE$ Setup Wizard'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clWindowText
        Font.Height = -16
        Font.Name = 'Tahoma'
        Font.Style = [fsBold]
        ParentFont = False
        WordWrap = True
      end
      object RemovedText: TLabel
        Left = 16
        Top = 80
        Width = 300
        Height = 26
        AutoSize = False
        Caption = 'Setup has removed $TITLE$ from your computer.'
        WordWrap = True
      end
    end
    object RebootPanel: TPanel
      Left = 0
      Top = 0
      Width = 333
      Height = 270
      BevelOuter = bvNone
      Color = clWhite
      TabOrder = 2
      Visible = False
      object RebootTitle: TLabel
        Left = 16
        Top = 16
        Width = 300
        Height = 48
        AutoSize = False
        Caption = 'Restart Required'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clWindowText
        Font.Height = -16
        Font.Name = 'Tahoma'
        Font.Style = [fsBold]
        ParentFont = False
        WordWrap = True
      end
      object RebootText: TLabel
        Left = 16
        Top = 80
        Width = 300
        Height = 39
        AutoSize = False
        Caption = 'Setup has made its changes, but Windows must restart the computer to finish them. Save your work and restart the computer before you use the TX880.'
        WordWrap = True
      end
      object RestartCheck: TRzCheckBox
        Left = 16
        Top = 148
        Width = 300
        Height = 17
        Caption = '&Restart the computer now'
        Hint = '$REBOOTCOMPUTER$'
        TabOrder = 0
      end
    end
    object ErrorPanel: TPanel
      Left = 0
      Top = 0
      Width = 333
      Height = 270
      BevelOuter = bvNone
      Color = clWhite
      TabOrder = 3
      Visible = False
      object ErrorTitle: TLabel
        Left = 16
        Top = 16
        Width = 300
        Height = 48
        AutoSize = False
        Caption = 'Setup Did Not Finish'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clWindowText
        Font.Height = -16
        Font.Name = 'Tahoma'
        Font.Style = [fsBold]
        ParentFont = False
        WordWrap = True
      end
      object ErrorText: TLabel
        Left = 16
        Top = 80
        Width = 300
        Height = 26
        AutoSize = False
        Caption = 'Setup could not complete its changes to $TITLE$. The following error occurred:'
        WordWrap = True
      end
      object ErrorDetail: TLabel
        Left = 28
        Top = 132
        Width = 288
        Height = 39
        AutoSize = False
        Caption = '$LASTERROR$'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clWindowText
        Font.Height = -11
        Font.Name = 'Tahoma'
        Font.Style = [fsBold]
        ParentFont = False
        WordWrap = True
      end
      object ErrorAdvice: TLabel
        Left = 16
        Top = 184
        Width = 300
        Height = 39
        AutoSize = False
        Caption = 'Correct the problem and run Setup again. For the USB drivers, connect the TX880 with its USB cable and switch it on first.'
        WordWrap = True
      end
    end
    object CancelPanel: TPanel
      Left = 0
      Top = 0
      Width = 333
      Height = 270
      BevelOuter = bvNone
      Color = clWhite
      TabOrder = 4
      Visible = False
      object CancelTitle: TLabel
        Left = 16
        Top = 16
        Width = 300
        Height = 48
        AutoSize = False
        Caption = 'Setup Was Cancelled'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clWindowText
        Font.Height = -16
        Font.Name = 'Tahoma'
        Font.Style = [fsBold]
        ParentFont = False
        WordWrap = True
      end
      object CancelText: TLabel
        Left = 16
        Top = 80
        Width = 300
        Height = 26
        AutoSize = False
        Caption = 'Setup was cancelled before it finished its changes to $TITLE$.'
        WordWrap = True
      end
      object CancelAgain: TLabel
        Left = 16
        Top = 119
        Width = 300
        Height = 13
        AutoSize = False
        Caption = 'Run Setup again to complete them.'
        WordWrap = True
      end
    end
    object FinishText: TLabel
      Left = 16
      Top = 280
      Width = 300
      Height = 13
      AutoSize = False
      Caption = 'Click Finish to exit Setup.'
      WordWrap = True
    end
  end
  object SuccessValue: TLabel
    Left = 8
    Top = 330
    Width = 60
    Height = 13
    Caption = '$SUCCESS$'
    Visible = False
  end
  object RemoveValue: TLabel
    Left = 80
    Top = 330
    Width = 60
    Height = 13
    Caption = '$REMOVE$'
    Visible = False
  end
  object ButtonLine: TBevel
    Left = 0
    Top = 312
    Width = 497
    Height = 2
    Shape = bsTopLine
  end
  object BackButton: TButton
    Left = 245
    Top = 324
    Width = 75
    Height = 23
    Caption = '< &Back'
    Enabled = False
    TabOrder = 2
  end
  object NextButton: TButton
    Left = 320
    Top = 324
    Width = 75
    Height = 23
    Caption = '&Finish'
    Default = True
    TabOrder = 0
    Tag = 1
  end
  object CancelButton: TButton
    Left = 407
    Top = 324
    Width = 75
    Height = 23
    Cancel = True
    Caption = 'Cancel'
    Enabled = False
    TabOrder = 1
  end
end
