object Welcome: TForm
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
    object SideName: TLabel
      Left = 16
      Top = 268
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
    object WelcomeTitle: TLabel
      Left = 16
      Top = 16
      Width = 300
      Height = 48
      AutoSize = False
      Caption = 'Welcome to the $TITLE$ Setup Wizard'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -16
      Font.Name = 'Tahoma'
      Font.Style = [fsBold]
      ParentFont = False
      WordWrap = True
    end
    object WelcomeText: TLabel
      Left = 16
      Top = 80
      Width = 300
      Height = 60
      AutoSize = False
      Caption = 'This wizard sets up the TX880 sample on your computer. It installs a licence file into the folder you choose and records that folder in the registry.'
      WordWrap = True
    end
    object WelcomeNext: TLabel
      Left = 16
      Top = 150
      Width = 300
      Height = 13
      Caption = 'Click Next to continue, or Cancel to leave Setup.'
    end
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
    Tag = 2
  end
  object NextButton: TButton
    Left = 320
    Top = 324
    Width = 75
    Height = 23
    Caption = '&Next >'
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
    TabOrder = 1
    Tag = 3
  end
end
